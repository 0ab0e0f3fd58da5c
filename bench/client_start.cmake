# drovn-client's start: `drovn-client --help` from exec to exit, and a headless offline run from
# exec to the end of its first frame (fresh and reused data folder), with the CPU time and the
# shared libraries mapped by then.
if(TARGET drovn_client_tool AND TARGET drovn-client)
  drovn_benchmark(bench_client_start SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/client_start_bench.cpp DEPS drovn_client_tool)
  target_compile_definitions(bench_client_start PRIVATE DROVN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                             DROVN_CLIENT_PROGRAM="$<TARGET_FILE:drovn-client>")
  add_dependencies(bench_client_start drovn-client)
endif()
