zarvo_add_test(session.store SOURCES session_store_test.cpp session_fixture.h LIBS zarvo_host_core zarvo_dev_backend_lib)
zarvo_add_test(session.values SOURCES session_values_test.cpp)
zarvo_add_test(session.holder SOURCES session_holder_test.cpp session_fixture.h LIBS zarvo_host_core zarvo_dev_backend_lib)
zarvo_add_test(session.columns SOURCES session_columns_test.cpp)
