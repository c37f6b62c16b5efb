zarvo_add_benchmark(theme SOURCES theme_bench.cpp)
