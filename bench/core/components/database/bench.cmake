zarvo_add_benchmark(database SOURCES database_bench.cpp)
zarvo_add_benchmark(daos SOURCES dao_bench.cpp)

# Builds its old-version files with the upgrade tests' layout builder.
zarvo_add_benchmark(migrations SOURCES migration_bench.cpp
  ../../../../tests/core/components/database/versioned_file.cpp
  INCLUDES ../../../../tests/core/components/database ../../../../tests)
