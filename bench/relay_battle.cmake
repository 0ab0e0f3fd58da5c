# The relay coordinator's battle loop against the loopback test relay's scripted opponent: one
# rendered frame, and the catch-up after a 2 s stall. Built with the relay battle tests'
# client (the fake game server answers the profiles).
if(TARGET coordinators_test_relay AND TARGET server_test_support)
  drovn_benchmark(bench_relay_battle
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/relay_battle_bench.cpp
            ${PROJECT_SOURCE_DIR}/battle/simulation/tests/support/battle_setup_support.cpp
            ${PROJECT_SOURCE_DIR}/battle/simulation/tests/support/battle_context_fixture.cpp
    DEPS coordinators_game coordinators_test_relay server_test_support platform_headless platform_net_testing)
  # The bundled rules and profiles are read from the source tree.
  target_compile_definitions(bench_relay_battle PRIVATE DROVN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
