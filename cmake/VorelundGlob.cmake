# Adds every CMakeLists.txt-bearing child folder of DIR as a subdirectory, so each area
# of the tree owns its own build file and nobody edits a shared list.
function(vorelund_add_child_dirs DIR)
  file(GLOB children LIST_DIRECTORIES true ${DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
