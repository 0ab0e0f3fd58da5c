# The audio manager's positional queue: a big fight's requests thinned per frame.
drovn_benchmark(bench_audio_manager SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/audio_manager_bench.cpp
                DEPS visuals platform_headless)
