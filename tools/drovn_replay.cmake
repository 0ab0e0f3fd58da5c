# drovn-replay: bot-versus-bot battles and headless replays of stored battle logs. The program
# is a thin main around the drovn_replay_tool library, which the tests drive in-process.
find_package(CLI11 REQUIRED)

# The command line (CLI11) and the runs are compiled apart: each is a large file to compile.
add_library(drovn_replay_tool STATIC ${CMAKE_CURRENT_SOURCE_DIR}/drovn_replay/replay_tool.cpp
                                     ${CMAKE_CURRENT_SOURCE_DIR}/drovn_replay/replay_runs.cpp)
target_include_directories(drovn_replay_tool PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(drovn_replay_tool PUBLIC battle_coordinators PRIVATE CLI11::CLI11)
# The bundled rules and profiles are found in the source tree first, then in data/ beside the
# program.
target_compile_definitions(drovn_replay_tool PRIVATE DROVN_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")

add_executable(drovn-replay ${CMAKE_CURRENT_SOURCE_DIR}/drovn_replay/main.cpp)
target_link_libraries(drovn-replay PRIVATE drovn_replay_tool)
set_target_properties(drovn-replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
