# The kingdom graphics test at MaxAction (400 units in four groups and the four heavy units, their
# attacks and spells) over two of the battle's kingdom scenes: a frame's step on the headless
# engine, and a frame drawn in an SDL2 window with the software renderer. The test is a development
# scene: its benchmark builds where the development tools do (DROVN_DEVELOPMENT with benchmarks on).
if(TARGET debugtools_graphics_test)
  drovn_benchmark(bench_graphics_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/graphics_test_bench.cpp
                  DEPS debugtools_graphics_test visuals platform_headless)
  if(TARGET platform_sdl2)
    target_link_libraries(bench_graphics_test PRIVATE platform_sdl2)
    target_compile_definitions(bench_graphics_test PRIVATE DROVN_BENCH_SDL2=1)
  endif()
endif()
