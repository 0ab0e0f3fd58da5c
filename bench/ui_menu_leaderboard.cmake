# A leaderboard of 10,000 rows on the smart list, scrolled every rendered frame.
drovn_benchmark(bench_ui_menu_leaderboard
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui_menu_leaderboard_bench.cpp
  DEPS ui_menu_leaderboard platform_headless)
