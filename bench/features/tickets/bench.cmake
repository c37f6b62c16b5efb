zarvo_add_benchmark(tickets SOURCES tickets_bench.cpp)
