# The projectile visuals on the headless backend: 500 shots in flight, landing and fired again
# from their pools, one frame per iteration; allocs_per_frame must read 0 once the pools exist.
if(TARGET visuals)
  drovn_benchmark(bench_battle_projectiles SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/battle_projectiles_bench.cpp
                  DEPS visuals platform_headless)
endif()
