# The season rune screen's open sequence in the offline client's menu, twenty tiles counting down.
if(TARGET ui_collection_runes AND TARGET app_headless)
  drovn_benchmark(bench_ui_collection_runes SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui_collection_runes_bench.cpp
                  DEPS ui_collection_runes ui_collection_deck ui_menu app app_headless platform_headless platform_prefs)
  target_compile_definitions(bench_ui_collection_runes PRIVATE DROVN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
