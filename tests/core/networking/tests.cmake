zarvo_add_test(networking.errors SOURCES errors_test.cpp)
zarvo_add_test(networking.rest_client SOURCES rest_client_test.cpp LIBS zarvo_dev_backend_lib)
