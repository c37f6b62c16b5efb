zarvo_add_benchmark(session SOURCES session_bench.cpp LIBS zarvo_host_core INCLUDES ../../../tests)
