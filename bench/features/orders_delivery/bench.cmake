zarvo_add_benchmark(delivery SOURCES delivery_bench.cpp)
