# The header bar's frame under the main menu: at rest, and during a fly-in with 50 gold and 35 gem
# icons in flight while the counters count; headless and in SDL2's software renderer (540 × 960,
# under a virtual display, xvfb-run, or SDL's dummy video driver).
if(TARGET ui_menu_header AND TARGET platform_sdl2)
  drovn_benchmark(bench_ui_menu_header SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui_menu_header_bench.cpp
                  DEPS ui_menu_header ui_menu platform_headless platform_sdl2)
endif()
