zarvo_add_test(core.helpers SOURCES service_locator_test.cpp clock_test.cpp)
