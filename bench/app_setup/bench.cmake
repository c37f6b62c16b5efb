zarvo_add_benchmark(cold_start SOURCES cold_start_bench.cpp LIBS zarvo_host_core)
zarvo_add_benchmark(paged_state SOURCES paged_state_bench.cpp)
zarvo_add_benchmark(startup_process SOURCES startup_process_bench.cpp ../../tests/support/test_dirs.cpp
  LIBS zarvo_dev_backend_lib)
