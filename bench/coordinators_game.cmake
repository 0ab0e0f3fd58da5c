# The game coordinator's interpolated queries: every unit, projectile and play zone of a
# rendered frame.
drovn_benchmark(bench_coordinators_game SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/coordinators_game_bench.cpp
                DEPS coordinators_game platform_headless)
