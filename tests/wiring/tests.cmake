zarvo_add_test(wiring.container SOURCES container_test.cpp LIBS zarvo_dev_backend_lib zarvo_host_core)
zarvo_add_test(wiring.shell SOURCES shell_test.cpp)
zarvo_add_test(wiring.states SOURCES states_test.cpp)
zarvo_add_test(wiring.route_pages SOURCES route_pages_test.cpp LIBS zarvo_dev_backend_lib zarvo_host_core)
