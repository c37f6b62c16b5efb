# The host's Windows layer: its decisions over a recording call table (on
# any system), and the cross-built probe read back (tools/win32_probe).
# The layer has no Qt, so its test links neither Qt nor the application.
add_executable(test_core_host_win32_logic
  "${CMAKE_CURRENT_LIST_DIR}/win32_layer_test.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/recording_win32.h" "${CMAKE_CURRENT_LIST_DIR}/recording_win32.cpp")
target_link_libraries(test_core_host_win32_logic PRIVATE zarvo_win32_layer GTest::gtest GTest::gtest_main)
zarvo_test_code_options(test_core_host_win32_logic)
set_target_properties(test_core_host_win32_logic PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
gtest_discover_tests(test_core_host_win32_logic
  TEST_PREFIX "core.host_win32_logic."
  DISCOVERY_MODE PRE_TEST
  PROPERTIES TIMEOUT 300)

# The Linux host's arguments: the real zarvo_desk over a stub application.
add_library(zarvo_test_stub_app MODULE "${PROJECT_SOURCE_DIR}/tests/support/stub_app/stub_app.cpp")
target_link_libraries(zarvo_test_stub_app PRIVATE zarvo_platform_interface Qt6::Core)
set_target_properties(zarvo_test_stub_app PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
# Qt Core and the test library only: the test starts the host, it does not
# link the application.
add_executable(test_core_host_win32_linux_arguments "${CMAKE_CURRENT_LIST_DIR}/linux_arguments_test.cpp")
target_link_libraries(test_core_host_win32_linux_arguments PRIVATE Qt6::Core GTest::gtest GTest::gtest_main)
zarvo_test_code_options(test_core_host_win32_linux_arguments)
set_target_properties(test_core_host_win32_linux_arguments PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
add_dependencies(test_core_host_win32_linux_arguments zarvo_desk zarvo_test_stub_app)
gtest_discover_tests(test_core_host_win32_linux_arguments
  TEST_PREFIX "core.host_win32_linux_arguments."
  DISCOVERY_MODE PRE_TEST
  PROPERTIES TIMEOUT 300)

# The cross-built probe read back (tools/win32_probe); skips without the
# toolchain, except under CI=true.
add_test(NAME core.host_win32_cross
  COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/cross_check.sh" "${CMAKE_BINARY_DIR}" "${PROJECT_SOURCE_DIR}")
set_tests_properties(core.host_win32_cross PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
