zarvo_add_benchmark(x_report SOURCES x_report_bench.cpp)
