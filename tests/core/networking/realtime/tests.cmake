zarvo_add_test(realtime.dispatcher SOURCES dispatcher_test.cpp)
