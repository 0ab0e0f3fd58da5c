# A frame of drovn-client's window in the trainer battle: CPU and allocations per frame, SDL's
# software renderer, 540 × 960 (under a virtual display, xvfb-run; without a display on SDL's
# dummy video driver, which draws all the same).
if(TARGET drovn_client_tool)
  drovn_benchmark(bench_client_window SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/client_window_bench.cpp DEPS drovn_client_tool)
  target_compile_definitions(bench_client_window PRIVATE DROVN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
