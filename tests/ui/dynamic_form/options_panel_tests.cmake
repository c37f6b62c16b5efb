zarvo_add_test(ui.options_panel SOURCES options_panel_test.cpp)
