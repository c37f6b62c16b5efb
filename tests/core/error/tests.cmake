zarvo_add_test(core.error SOURCES failure_test.cpp)
# The test's own functions appear by name in captured stack traces.
set_target_properties(test_core_error PROPERTIES ENABLE_EXPORTS ON)
