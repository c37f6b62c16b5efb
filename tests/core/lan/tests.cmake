zarvo_add_test(lan.node SOURCES node_holder_test.cpp)
zarvo_add_test(lan.container SOURCES node_container_test.cpp LIBS zarvo_dev_backend_lib zarvo_host_core)
zarvo_add_test(lan.services SOURCES services_teardown_test.cpp LIBS zarvo_dev_backend_lib)
zarvo_add_test(lan.certificate SOURCES certificate_test.cpp LIBS zarvo_dev_backend_lib zarvo_host_core)
