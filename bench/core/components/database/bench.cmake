zarvo_add_benchmark(database SOURCES database_bench.cpp)
