zarvo_add_benchmark(settings SOURCES settings_bench.cpp)
