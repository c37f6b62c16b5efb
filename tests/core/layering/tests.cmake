zarvo_add_test(core.layering SOURCES layering_test.cpp layer_rules.h layer_rules.cpp)
