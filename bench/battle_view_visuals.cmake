# The battlefield's health bars and wear: 400 bars registered and drawn a frame (allocs_per_frame
# must read 0 once the list has grown), and a pool of 256 decals written one decal at a time.
drovn_benchmark(bench_battle_view_visuals SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/battle_view_visuals_bench.cpp
                DEPS visuals platform_headless)
