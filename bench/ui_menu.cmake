# One rendered frame of the main menu: at rest (one page drawn) and mid-swipe (all five).
drovn_benchmark(bench_ui_menu
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui_menu_bench.cpp
  DEPS ui_menu platform_headless)
