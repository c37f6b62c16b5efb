zarvo_add_test(session.admin SOURCES admin_session_test.cpp LIBS zarvo_host_core zarvo_dev_backend_lib)
zarvo_add_test(settings.rules SOURCES settings_rules_test.cpp)
