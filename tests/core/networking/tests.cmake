zarvo_add_test(networking.errors SOURCES errors_test.cpp)
zarvo_add_test(networking.rest_client SOURCES rest_client_test.cpp LIBS zarvo_dev_backend_lib)
zarvo_add_test(networking.transfer SOURCES transfer_test.cpp LIBS zarvo_dev_backend_lib)
zarvo_add_test(networking.dev_network SOURCES dev_network_test.cpp LIBS zarvo_dev_backend_lib)
# Starts the real program with the preloaded development network library.
add_dependencies(test_networking_dev_network zarvo_desk zarvo_dev_network)
zarvo_add_test(networking.dev_backend_restart SOURCES dev_backend_restart_test.cpp LIBS zarvo_dev_backend_lib)
