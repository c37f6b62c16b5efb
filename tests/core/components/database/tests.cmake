zarvo_add_test(database.lifecycle SOURCES background_executor_test.cpp database_fixture.h)
zarvo_add_test(database.schema SOURCES schema_test.cpp database_fixture.h)
zarvo_add_test(database.rows SOURCES row_conventions_test.cpp database_fixture.h)
zarvo_add_test(database.transactions SOURCES transaction_test.cpp database_fixture.h)
zarvo_add_test(database.tables SOURCES table_constraints_test.cpp database_fixture.h)
zarvo_add_test(database.exit SOURCES close_on_exit_test.cpp database_fixture.h LIBS zarvo_host_core)
zarvo_add_test(database.column_cipher SOURCES column_cipher_test.cpp LIBS zarvo_host_core)

# Files of earlier schema versions, the stores a device keeps, and a schema
# description to compare with the golden one: shared by the upgrade tests.
add_library(zarvo_database_fixtures STATIC
  ${CMAKE_CURRENT_LIST_DIR}/versioned_file.h ${CMAKE_CURRENT_LIST_DIR}/versioned_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/typical_rows.h ${CMAKE_CURRENT_LIST_DIR}/typical_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/migration_support.h ${CMAKE_CURRENT_LIST_DIR}/migration_support.cpp)
target_include_directories(zarvo_database_fixtures PUBLIC ${CMAKE_CURRENT_LIST_DIR})
zarvo_use_test_pch(zarvo_database_fixtures)
target_link_libraries(zarvo_database_fixtures PUBLIC zarvo_test_support zarvo_host_core)

zarvo_add_test(database.migration_schema SOURCES migration_schema_test.cpp LIBS zarvo_database_fixtures)
zarvo_add_test(database.migration_data SOURCES migration_data_test.cpp LIBS zarvo_database_fixtures)
zarvo_add_test(database.migration_stores SOURCES migration_store_test.cpp LIBS zarvo_database_fixtures)
zarvo_add_test(database.migration_credentials SOURCES migration_credentials_test.cpp LIBS zarvo_database_fixtures)
zarvo_add_test(database.migration_recovery SOURCES migration_recovery_test.cpp LIBS zarvo_database_fixtures)

# The second process the interruption test kills half-way through a step.
add_executable(database_migration_helper ${CMAKE_CURRENT_LIST_DIR}/migration_helper_main.cpp)
target_link_libraries(database_migration_helper PRIVATE app zarvo_host_core)
set_target_properties(database_migration_helper PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
add_dependencies(test_database_migration_recovery database_migration_helper)
