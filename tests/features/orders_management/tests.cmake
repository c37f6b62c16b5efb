zarvo_add_test(orders.domain SOURCES order_domain_test.cpp)
