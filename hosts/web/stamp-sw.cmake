# Writes OUT/sw.js from TEMPLATE with @VERSION@ (a hash of FILES' contents) and @FILES@
# (FILES: names separated by commas).
string(REPLACE "," ";" FILES "${FILES}")
set(hashes "")
set(list "")
foreach(f ${FILES})
  file(SHA256 ${OUT}/${f} h)
  string(APPEND hashes "${h}")
  string(APPEND list "  \"./${f}\",\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 VERSION)
set(FILES "${list}")
configure_file(${TEMPLATE} ${OUT}/sw.js @ONLY)
