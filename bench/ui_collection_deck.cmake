# One rendered frame of the deck building page in the offline client's menu: at rest and during
# the library's sort intro.
if(TARGET ui_collection_deck AND TARGET app_headless)
  drovn_benchmark(bench_ui_collection_deck SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui_collection_deck_bench.cpp
                  DEPS ui_collection_deck ui_menu app app_headless platform_headless platform_prefs)
  target_compile_definitions(bench_ui_collection_deck PRIVATE DROVN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
