# A whole headless battle on the bundled rules, built with the battle tests' own harness.
drovn_benchmark(bench_whole_battle
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/whole_battle_bench.cpp
          ${PROJECT_SOURCE_DIR}/battle/simulation/tests/support/headless_battle.cpp
          ${PROJECT_SOURCE_DIR}/battle/simulation/tests/support/battle_setup_support.cpp
          ${PROJECT_SOURCE_DIR}/battle/simulation/tests/support/battle_context_fixture.cpp
          ${PROJECT_SOURCE_DIR}/battle/simulation/tests/support/kit_decks.cpp
  DEPS battle_simulation)
# The harness reads data/ relative to the source tree.
target_compile_definitions(bench_whole_battle PRIVATE DROVN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
