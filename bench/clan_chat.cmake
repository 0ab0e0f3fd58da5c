# The clan chat's blocking connect: how long it stalls the frame on a listening and on a
# refusing loopback port.
drovn_benchmark(bench_clan_chat SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/clan_chat_bench.cpp DEPS coordinators_chat)
