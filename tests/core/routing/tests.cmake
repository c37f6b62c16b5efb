zarvo_add_test(session.routing SOURCES routing_test.cpp)
