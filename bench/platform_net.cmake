drovn_benchmark(bench_platform_net SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platform_net_bench.cpp
                DEPS platform_net platform_net_testing)
