# The clan hub's message list: a history burst of 750 and its heartbeat, and live messages into a
# list already holding some hundreds to thousands.
drovn_benchmark(bench_ui_clan_hub
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui_clan_hub_bench.cpp
  DEPS ui_clan_hub platform_headless)
