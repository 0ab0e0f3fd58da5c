drovn_benchmark(bench_units_movement SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/units_movement_bench.cpp DEPS battle_units)
