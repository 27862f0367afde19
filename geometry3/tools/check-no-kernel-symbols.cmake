# cmake -DLIBRARY=<shared library> -P check-no-kernel-symbols.cmake
# Fails when the library needs the kernel library or leaves a kernel function (a symbol beginning
# with MK) undefined for the loader: a shared library links with undefined symbols, so only its
# symbol table shows a direct kernel call.
if(NOT LIBRARY OR NOT EXISTS "${LIBRARY}")
  message(FATAL_ERROR "check-no-kernel-symbols: LIBRARY must name a built library")
endif()
execute_process(COMMAND nm -D --undefined-only "${LIBRARY}" OUTPUT_VARIABLE undefined RESULT_VARIABLE nm_result)
if(NOT nm_result EQUAL 0)
  message(FATAL_ERROR "check-no-kernel-symbols: nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[ \t]MK[A-Za-z0-9_]+" kernel "${undefined}")
execute_process(COMMAND readelf -d "${LIBRARY}" OUTPUT_VARIABLE dynamic)
if(dynamic MATCHES "NEEDED[^\n]*libkx3mk")
  list(APPEND kernel " (needs libkx3mk)")
endif()
if(kernel)
  string(REPLACE ";" "" kernel "${kernel}")
  # NOTICE keeps the list on one line, where FATAL_ERROR would wrap it.
  message(NOTICE "${LIBRARY}: undefined kernel functions:${kernel}")
  message(FATAL_ERROR "${LIBRARY} calls the kernel directly")
endif()
message(STATUS "${LIBRARY} calls no kernel function directly")
