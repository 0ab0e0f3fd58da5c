# The shop page's per-frame tick in the offline client's menu, online as far as the shop reads it:
# the countdown to a rotation an hour away and the three offer carousels ticked each frame.
if(TARGET ui_shop_page AND TARGET app_headless)
  drovn_benchmark(bench_ui_shop_page SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui_shop_page_bench.cpp
                  DEPS ui_shop_page app app_headless platform_headless platform_prefs)
  target_compile_definitions(bench_ui_shop_page PRIVATE DROVN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
