zarvo_add_test(database.sync SOURCES sync_dao_test.cpp dao_fixture.h)
zarvo_add_test(database.signed_sales SOURCES signed_sales_test.cpp dao_fixture.h)
