# The browser build, configured with Emscripten's toolchain (scripts/web does it):
#   emcmake cmake -S . -B build/web-build -DVORELUND_WEB_DEPS=PREFIX -DVORELUND_WEB_ASSETS=DIR
# PREFIX holds the libraries built by hosts/web/build-deps; DIR is a generated asset tree
# (the folder holding hd_yingyu/cn) from a native build. Only the engine, the game and
# the web host are built; the native tools, tests and benchmarks are not.
set(VORELUND_WEB_DEPS "" CACHE PATH "Prefix of the libraries built by hosts/web/build-deps")
set(VORELUND_WEB_ASSETS "" CACHE PATH "Generated asset tree (holding hd_yingyu/cn)")
set(VORELUND_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page is written")
if(NOT VORELUND_WEB_DEPS OR NOT EXISTS ${VORELUND_WEB_DEPS}/lib/libpng.a)
  message(FATAL_ERROR "VORELUND_WEB_DEPS must name the prefix built by hosts/web/build-deps")
endif()
if(NOT VORELUND_WEB_ASSETS OR NOT EXISTS ${VORELUND_WEB_ASSETS}/hd_yingyu/cn)
  message(FATAL_ERROR "VORELUND_WEB_ASSETS must name a generated asset tree (holding hd_yingyu/cn)")
endif()

set(ENV{PKG_CONFIG_LIBDIR} ${VORELUND_WEB_DEPS}/lib/pkgconfig)
list(APPEND CMAKE_FIND_ROOT_PATH ${VORELUND_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${VORELUND_WEB_DEPS})

add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/hosts/web/LibcxxCompat.h")
# clang reports init() overloads that GCC, the native compiler, leaves alone.
add_compile_options(-Wno-overloaded-virtual)

add_subdirectory(engine)
add_subdirectory(Classes)
add_subdirectory(hosts/web)
