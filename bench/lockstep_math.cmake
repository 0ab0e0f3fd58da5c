drovn_benchmark(bench_lockstep_math SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/lockstep_math_bench.cpp DEPS lockstep)
