drovn_benchmark(bench_rules SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/rules_bench.cpp DEPS rules)
