zarvo_add_benchmark(lan_stop SOURCES lan_stop_bench.cpp LIBS zarvo_dev_backend_lib INCLUDES ../../../tests)
