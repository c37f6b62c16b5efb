zarvo_add_test(realtime.dispatcher SOURCES dispatcher_test.cpp)
zarvo_add_test(realtime.link SOURCES link_test.cpp LIBS zarvo_dev_backend_lib)
zarvo_add_test(realtime.interop SOURCES interop_test.cpp LIBS zarvo_dev_backend_lib)
