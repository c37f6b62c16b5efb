zarvo_add_benchmark(session SOURCES session_bench.cpp LIBS zarvo_host_core)
target_include_directories(bench_session PRIVATE "${CMAKE_SOURCE_DIR}/tests")
