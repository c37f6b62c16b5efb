zarvo_add_test(core.boot SOURCES boot_report_test.cpp claim_database_test.cpp app_runner_test.cpp alarm_test.cpp LIBS zarvo_host_core)
zarvo_add_test(core.host SOURCES host_process_test.cpp single_instance_test.cpp LIBS zarvo_host_core zarvo_dev_backend_lib)
add_dependencies(test_core_host zarvo_desk zarvo_dev_network)
zarvo_add_test(core.teardown SOURCES process_teardown_test.cpp LIBS zarvo_host_core)

# Holds one copy of the program between its instance lock and its platform
# phase (see the file); preloaded by the host-process tests only.
add_library(zarvo_test_lock_gate SHARED "${CMAKE_CURRENT_LIST_DIR}/lock_gate_shim.c")
target_link_libraries(zarvo_test_lock_gate PRIVATE ${CMAKE_DL_LIBS})
set_target_properties(zarvo_test_lock_gate PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
add_dependencies(test_core_host zarvo_test_lock_gate)
