zarvo_add_benchmark(tasks SOURCES tasks_bench.cpp)
