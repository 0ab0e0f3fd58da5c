# The relay connector's per-frame pump against the loopback test relay: idle in a battle, and
# with a turn arriving every 400 ms (over TCP and as a UDP copy).
if(TARGET coordinators_test_relay)
  drovn_benchmark(bench_relay_connector SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/relay_connector_bench.cpp
                  DEPS coordinators_live coordinators_test_relay platform_headless)
endif()
