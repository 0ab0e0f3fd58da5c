# What drovn-client holds across six offline battles in one window: RSS and the heap after the
# first and the sixth, on the real clock (the window tests' driver works the window).
if(TARGET drovn_client_tool AND TARGET ui_testing AND TARGET server_test_support)
  drovn_benchmark(bench_battles_memory SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/battles_memory_bench.cpp
                  DEPS drovn_client_tool ui_testing server_test_support)
  target_compile_definitions(bench_battles_memory PRIVATE DROVN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
