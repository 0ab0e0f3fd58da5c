# The SDL2 backend's frame time: 500 sprites and 50 texts in a 540 × 960 window, software renderer
# (run it under a virtual display, xvfb-run; without a display it draws on SDL's dummy driver).
if(TARGET platform_sdl2)
  drovn_benchmark(bench_platform_sdl2 SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platform_sdl2_bench.cpp DEPS platform_sdl2)
endif()
