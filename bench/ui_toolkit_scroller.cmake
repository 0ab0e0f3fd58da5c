drovn_benchmark(bench_ui_toolkit_scroller SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui_toolkit_scroller_bench.cpp
  DEPS ui_toolkit platform_headless)
