zarvo_add_test(ui.settings SOURCES settings_test.cpp)
zarvo_add_test(ui.app_theme SOURCES app_theme_test.cpp)
