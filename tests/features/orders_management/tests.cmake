zarvo_add_test(orders.domain SOURCES order_domain_test.cpp)
zarvo_add_test(orders.wire SOURCES orders_wire_test.cpp)
zarvo_add_test(orders.remote SOURCES orders_remote_test.cpp LIBS zarvo_dev_backend_lib)
zarvo_add_test(orders.reducer SOURCES orders_reducer_test.cpp)
