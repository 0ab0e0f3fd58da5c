drovn_benchmark(bench_replay SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/replay_bench.cpp DEPS battle_coordinators)
# The recorded battle is played on the bundled rules and profiles of the source tree.
target_compile_definitions(bench_replay PRIVATE DROVN_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
