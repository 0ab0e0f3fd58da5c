drovn_benchmark(bench_lockstep_spatial SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/lockstep_spatial_bench.cpp DEPS lockstep)
