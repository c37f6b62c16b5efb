zarvo_add_benchmark(database SOURCES database_bench.cpp)
zarvo_add_benchmark(daos SOURCES dao_bench.cpp)
