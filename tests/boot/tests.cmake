zarvo_add_test(core.boot SOURCES boot_report_test.cpp claim_database_test.cpp app_runner_test.cpp LIBS zarvo_host_core)
zarvo_add_test(core.host SOURCES host_process_test.cpp single_instance_test.cpp LIBS zarvo_host_core)
