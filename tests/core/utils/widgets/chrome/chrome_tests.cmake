zarvo_add_test(ui.bars SOURCES bars_test.cpp)
zarvo_add_test(ui.buttons SOURCES buttons_test.cpp)
