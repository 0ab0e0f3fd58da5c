# The unit visualizers' per-frame step for 300 units of a battle (following, move speed, health
# bars) on the headless engine, and an SDL2 frame (software renderer, 540 × 960) drawing them.
drovn_benchmark(bench_unit_visualizers SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/unit_visualizers_bench.cpp
                DEPS visuals platform_headless)
if(TARGET platform_sdl2)
  target_link_libraries(bench_unit_visualizers PRIVATE platform_sdl2)
  target_compile_definitions(bench_unit_visualizers PRIVATE DROVN_BENCH_SDL2=1)
endif()
