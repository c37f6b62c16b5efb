zarvo_add_benchmark(sign_in SOURCES sign_in_bench.cpp ../../../tests/support/virtual_clock.cpp)
target_include_directories(bench_sign_in PRIVATE "${CMAKE_SOURCE_DIR}/tests/support")
