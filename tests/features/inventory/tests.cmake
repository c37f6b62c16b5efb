zarvo_add_test(inventory.wire SOURCES inventory_wire_test.cpp)
zarvo_add_test(inventory.holder SOURCES inventory_holder_test.cpp LIBS zarvo_dev_backend_lib)
