# Forty tanks driving across a field of small scenery on the headless engine: the vehicles'
# per-frame steps (following, tread water line), their turrets turning toward their targets and
# their crushing checks, one frame per iteration.
drovn_benchmark(bench_vehicle_visualizers SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/vehicle_visualizers_bench.cpp
                DEPS visuals platform_headless)
