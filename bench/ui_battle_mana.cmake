# The battle display's mana and zone refresh of one rendered frame on a bundled battle.
drovn_benchmark(bench_ui_battle_mana
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui_battle_mana_bench.cpp
          ${PROJECT_SOURCE_DIR}/battle/simulation/tests/support/battle_setup_support.cpp
          ${PROJECT_SOURCE_DIR}/battle/simulation/tests/support/battle_context_fixture.cpp
  DEPS ui_battle platform_headless)
# The bundled rules and profiles are read from the source tree.
target_compile_definitions(bench_ui_battle_mana PRIVATE DROVN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
