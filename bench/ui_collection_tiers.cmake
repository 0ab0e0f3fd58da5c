# One rendered frame of the tier list in the offline client's menu: at rest and during the tier-up.
if(TARGET ui_collection_tiers AND TARGET app_headless)
  drovn_benchmark(bench_ui_collection_tiers SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui_collection_tiers_bench.cpp
                  DEPS ui_collection_tiers ui_menu app app_headless platform_headless platform_prefs)
  target_compile_definitions(bench_ui_collection_tiers PRIVATE DROVN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
