# The downloaded-image cache: the whole record map read and written by its operations.
drovn_benchmark(bench_server_image_cache SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/server_image_cache_bench.cpp
                DEPS server platform_headless)
