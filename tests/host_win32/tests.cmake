# The host's Windows layer: its decisions over a recording call table (on
# any system).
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

