zarvo_add_benchmark(database SOURCES database_bench.cpp)
zarvo_add_benchmark(daos SOURCES dao_bench.cpp)

# Builds its old-version files with the upgrade tests' layout builder.
zarvo_add_benchmark(migrations SOURCES migration_bench.cpp
  ../../../../tests/core/components/database/versioned_file.cpp)
target_include_directories(bench_migrations PRIVATE
  "${CMAKE_SOURCE_DIR}/tests/core/components/database" "${CMAKE_SOURCE_DIR}/tests")
