zarvo_add_test(ui.bars SOURCES bars_test.cpp)
zarvo_add_test(ui.buttons SOURCES buttons_test.cpp)
zarvo_add_test(ui.menus_toggles SOURCES menus_toggles_test.cpp)
zarvo_add_test(ui.pdf_print SOURCES pdf_print_test.cpp LIBS zarvo_dev_backend_lib)
