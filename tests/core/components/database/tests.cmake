zarvo_add_test(database.lifecycle SOURCES background_executor_test.cpp database_fixture.h)
zarvo_add_test(database.schema SOURCES schema_test.cpp database_fixture.h)
zarvo_add_test(database.rows SOURCES row_conventions_test.cpp database_fixture.h)
zarvo_add_test(database.transactions SOURCES transaction_test.cpp database_fixture.h)
