zarvo_add_test(ui.filter_models SOURCES filter_models_test.cpp)
