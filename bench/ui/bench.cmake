zarvo_add_benchmark(theme SOURCES theme_bench.cpp)
zarvo_add_benchmark(screen_kit SOURCES screen_kit_bench.cpp)
zarvo_add_benchmark(kit SOURCES kit_bench.cpp ../../tests/support/virtual_clock.cpp)
target_include_directories(bench_kit PRIVATE "${CMAKE_SOURCE_DIR}/tests/support")
