zarvo_add_benchmark(sale SOURCES sale_bench.cpp LIBS zarvo_dev_backend_lib)
zarvo_add_benchmark(checkout SOURCES checkout_bench.cpp LIBS zarvo_dev_backend_lib)
zarvo_add_benchmark(returns SOURCES returns_bench.cpp)
