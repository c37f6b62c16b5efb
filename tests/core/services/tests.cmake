zarvo_add_test(networking.trusted_time SOURCES trusted_time_test.cpp LIBS zarvo_dev_backend_lib)
zarvo_add_test(networking.update_check SOURCES update_check_test.cpp)
zarvo_add_test(realtime.push SOURCES push_notification_test.cpp LIBS zarvo_dev_backend_lib)
zarvo_add_test(realtime.probes SOURCES probes_test.cpp)
