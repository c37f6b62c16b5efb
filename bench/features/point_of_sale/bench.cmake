zarvo_add_benchmark(sale SOURCES sale_bench.cpp LIBS zarvo_dev_backend_lib)
