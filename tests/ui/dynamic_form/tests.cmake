zarvo_add_test(ui.filter_models SOURCES filter_models_test.cpp)
zarvo_add_test(ui.filters_backend SOURCES filters_backend_test.cpp LIBS zarvo_dev_backend_lib)
zarvo_add_test(ui.filter_sheet SOURCES filter_sheet_test.cpp)
