zarvo_add_test(tasks.wire SOURCES tasks_wire_test.cpp)
zarvo_add_test(tasks.holder SOURCES tasks_holder_test.cpp LIBS zarvo_dev_backend_lib)
zarvo_add_test(tasks.urgency SOURCES tasks_urgency_test.cpp)
zarvo_add_test(tasks.screens SOURCES tasks_screens_test.cpp LIBS zarvo_host_core zarvo_dev_backend_lib)
