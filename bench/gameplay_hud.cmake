# The battle display's refresh in the offline client's trainer battle.
if(TARGET ui_battle AND TARGET app_headless)
  drovn_benchmark(bench_gameplay_hud SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gameplay_hud_bench.cpp
                  DEPS ui_battle app app_headless battle_simulation platform_headless)
  target_compile_definitions(bench_gameplay_hud PRIVATE DROVN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
