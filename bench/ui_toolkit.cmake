drovn_benchmark(bench_ui_toolkit SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui_toolkit_bench.cpp DEPS ui_toolkit platform_headless)
