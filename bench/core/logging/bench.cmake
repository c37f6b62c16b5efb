zarvo_add_benchmark(logging SOURCES redact_bench.cpp)
