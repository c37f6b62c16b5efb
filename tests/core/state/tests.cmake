zarvo_add_test(core.bloc SOURCES bloc_test.cpp)
