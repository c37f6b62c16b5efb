zarvo_add_benchmark(orders SOURCES orders_bench.cpp)
