# CLI11 is headers only; taken from the build machine's headers.
include(${CMAKE_CURRENT_LIST_DIR}/header_only.cmake)
drovn_header_only_package(TARGET CLI11::CLI11 HEADERS CLI)
set(CLI11_FOUND TRUE)
