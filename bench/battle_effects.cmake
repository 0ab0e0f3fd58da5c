# The battle's effect components on the headless backend: trail emitters and targeted lines in
# flight, one frame per iteration, with the allocations of a steady frame.
if(TARGET visuals)
  drovn_benchmark(bench_battle_effects SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/battle_effects_bench.cpp
                  DEPS visuals platform_headless)
endif()
