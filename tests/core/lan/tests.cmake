zarvo_add_test(lan.node SOURCES node_holder_test.cpp)
