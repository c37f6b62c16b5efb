zarvo_add_benchmark(theme SOURCES theme_bench.cpp)
zarvo_add_benchmark(screen_kit SOURCES screen_kit_bench.cpp)
zarvo_add_benchmark(kit SOURCES kit_bench.cpp ../../tests/support/virtual_clock.cpp INCLUDES ../../tests/support)
