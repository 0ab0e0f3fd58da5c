# fmt as headers only (FMT_HEADER_ONLY): its packaged library is built for another standard
# library or processor than this build's.
include(${CMAKE_CURRENT_LIST_DIR}/header_only.cmake)
drovn_header_only_package(TARGET fmt::fmt HEADERS fmt DEFINITIONS FMT_HEADER_ONLY=1)
drovn_header_only_package(TARGET fmt::fmt-header-only HEADERS fmt DEFINITIONS FMT_HEADER_ONLY=1)
set(fmt_FOUND TRUE)
