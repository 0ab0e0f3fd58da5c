# drovn-client's window at its real pacing (the menu at rest, the deck page scrolling, the trainer
# battle, the first openings of pages and popups): CPU a second, frames a second and the longest
# frame, beside a trivial window's CPU in the same run (under a virtual display, pinned to one core
# with the server). The chest popups' cases log in to the tests' fake game server.
if(TARGET drovn_client_tool AND TARGET server_test_support AND TARGET coordinators_test_relay)
  drovn_benchmark(bench_client_window_pacing SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/client_window_pacing_bench.cpp
                  DEPS drovn_client_tool ui_testing server_test_support coordinators_test_relay)
  target_compile_definitions(bench_client_window_pacing PRIVATE DROVN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
