zarvo_add_benchmark(sign_in SOURCES sign_in_bench.cpp ../../../tests/support/virtual_clock.cpp
  INCLUDES ../../../tests/support)
