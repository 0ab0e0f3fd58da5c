# drovn_header_only_package(TARGET target HEADERS dir... [DEFINITIONS def...])
#   An imported target for a library used as headers only: the build machine's
#   DROVN_HOST_INCLUDE_DIR/<dir> trees, reached through a folder of links in the build tree
#   that holds nothing else (a cross compiler must not see the build machine's C library).
set(DROVN_HOST_INCLUDE_DIR /usr/include CACHE PATH "Where the build machine's header-only libraries are")
function(drovn_header_only_package)
  cmake_parse_arguments(ARG "" "TARGET" "HEADERS;DEFINITIONS" ${ARGN})
  if(TARGET ${ARG_TARGET})
    return()
  endif()
  set(links ${CMAKE_BINARY_DIR}/header-only/include)
  file(MAKE_DIRECTORY ${links})
  foreach(dir IN LISTS ARG_HEADERS)
    if(NOT EXISTS ${DROVN_HOST_INCLUDE_DIR}/${dir})
      message(FATAL_ERROR "${ARG_TARGET}: ${DROVN_HOST_INCLUDE_DIR}/${dir} is missing (scripts/install-deps installs it)")
    endif()
    if(NOT EXISTS ${links}/${dir})
      file(CREATE_LINK ${DROVN_HOST_INCLUDE_DIR}/${dir} ${links}/${dir} SYMBOLIC)
    endif()
  endforeach()
  add_library(${ARG_TARGET} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${ARG_TARGET} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${links}
    INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINITIONS}")
endfunction()
