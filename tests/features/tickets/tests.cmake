zarvo_add_test(tickets.model SOURCES tickets_model_test.cpp)
zarvo_add_test(tickets.remote SOURCES tickets_remote_test.cpp LIBS zarvo_dev_backend_lib)
zarvo_add_test(tickets.holder SOURCES tickets_holder_test.cpp LIBS zarvo_dev_backend_lib)
zarvo_add_test(tickets.screens SOURCES tickets_screens_test.cpp LIBS zarvo_dev_backend_lib)
