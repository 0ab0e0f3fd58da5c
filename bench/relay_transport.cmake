# The relay transport over loopback: a small frame's round trip and small-frame throughput.
drovn_benchmark(bench_relay_transport SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/relay_transport_bench.cpp DEPS coordinators_live)
