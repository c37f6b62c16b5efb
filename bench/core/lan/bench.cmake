zarvo_add_benchmark(lan_stop SOURCES lan_stop_bench.cpp LIBS zarvo_dev_backend_lib)
target_include_directories(bench_lan_stop PRIVATE "${CMAKE_SOURCE_DIR}/tests")
