zarvo_add_test(ui.window_size SOURCES window_size_test.cpp)
zarvo_add_test(ui.color_scheme SOURCES color_scheme_test.cpp hct_reference.h)
zarvo_add_test(ui.text_theme SOURCES text_theme_test.cpp)
zarvo_add_test(ui.scopes SOURCES scopes_test.cpp)
