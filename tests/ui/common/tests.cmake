zarvo_add_test(ui.date_helpers SOURCES date_helpers_test.cpp)
zarvo_add_test(ui.text_helpers SOURCES text_helpers_test.cpp)
