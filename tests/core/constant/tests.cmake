zarvo_add_test(ui.localizations SOURCES app_localizations_test.cpp)
