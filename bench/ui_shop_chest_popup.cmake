# Rendered frames of the chest reward popup in the offline client's menu: a fan of 20 face-down
# cards at rest, and the gold counter counting over them.
if(TARGET ui_shop_chest_popup AND TARGET app_headless)
  drovn_benchmark(bench_ui_shop_chest_popup SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui_shop_chest_popup_bench.cpp
                  DEPS ui_shop_chest_popup app app_headless platform_headless platform_prefs)
  target_compile_definitions(bench_ui_shop_chest_popup PRIVATE DROVN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
