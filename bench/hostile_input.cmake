drovn_benchmark(bench_hostile_input SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/hostile_input_bench.cpp DEPS battle_coordinators)
# The hostile inputs are made from the bundled rules and profiles of the source tree.
target_compile_definitions(bench_hostile_input PRIVATE DROVN_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
