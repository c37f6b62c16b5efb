zarvo_add_test(core.layering SOURCES layering_test.cpp)
