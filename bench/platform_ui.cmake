# The interface's frame: a canvas of 500 images and 50 texts, stepped frame by frame, headless and
# (where the SDL2 backend is built) in a window on SDL's software renderer; allocs_per_frame must
# read 0 in steady state.
drovn_benchmark(bench_platform_ui SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platform_ui_bench.cpp DEPS platform_headless platform_ui)
if(TARGET platform_sdl2)
  target_link_libraries(bench_platform_ui PRIVATE platform_sdl2)
  target_compile_definitions(bench_platform_ui PRIVATE DROVN_BENCH_WINDOW=1)
endif()
