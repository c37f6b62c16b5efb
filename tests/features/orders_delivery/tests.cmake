zarvo_add_test(delivery.model SOURCES delivery_model_test.cpp)
