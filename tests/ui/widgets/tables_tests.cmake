zarvo_add_test(ui.footers SOURCES footers_test.cpp kit_fixture.h)
zarvo_add_test(ui.data_grid SOURCES data_grid_test.cpp kit_fixture.h)
zarvo_add_test(ui.table_card SOURCES table_card_test.cpp kit_fixture.h)
zarvo_add_test(ui.stock_table_backend SOURCES stock_table_backend_test.cpp LIBS zarvo_dev_backend_lib)
