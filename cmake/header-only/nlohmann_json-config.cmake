# nlohmann/json is headers only; taken from the build machine's headers.
include(${CMAKE_CURRENT_LIST_DIR}/header_only.cmake)
drovn_header_only_package(TARGET nlohmann_json::nlohmann_json HEADERS nlohmann)
set(nlohmann_json_FOUND TRUE)
