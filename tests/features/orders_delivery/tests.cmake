zarvo_add_test(delivery.model SOURCES delivery_model_test.cpp)
zarvo_add_test(delivery.bloc SOURCES delivery_bloc_test.cpp)
zarvo_add_test(delivery.remote SOURCES delivery_remote_test.cpp LIBS zarvo_dev_backend_lib)
