# drovn-client's start: `drovn-client --help` from exec to exit, and a headless offline run from
# exec to the end of its first frame (fresh and reused data folder), with the CPU time and the
# shared libraries mapped by then. The run is bench_client_start_child's, linked as drovn-client.
if(TARGET drovn_client_tool AND TARGET drovn-client)
  add_executable(bench_client_start_child ${CMAKE_CURRENT_SOURCE_DIR}/client_start_child.cpp)
  target_link_libraries(bench_client_start_child PRIVATE drovn_client_tool)
  drovn_client_link_options(bench_client_start_child)
  target_compile_definitions(bench_client_start_child PRIVATE DROVN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_target_properties(bench_client_start_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  drovn_benchmark(bench_client_start SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/client_start_bench.cpp)
  target_compile_definitions(bench_client_start PRIVATE DROVN_CLIENT_PROGRAM="$<TARGET_FILE:drovn-client>"
                             DROVN_CLIENT_START_CHILD="$<TARGET_FILE:bench_client_start_child>")
  add_dependencies(bench_client_start drovn-client bench_client_start_child)
endif()
