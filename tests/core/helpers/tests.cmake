zarvo_add_test(core.helpers SOURCES service_locator_test.cpp clock_test.cpp json_reader_test.cpp)
zarvo_add_test(core.file_intake SOURCES file_intake_test.cpp)
