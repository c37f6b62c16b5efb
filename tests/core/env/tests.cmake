zarvo_add_test(core.env SOURCES env_test.cpp)
