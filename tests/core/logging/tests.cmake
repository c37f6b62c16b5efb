zarvo_add_test(core.logging SOURCES redact_test.cpp logger_test.cpp)
zarvo_add_test(core.crash_reporting SOURCES crash_reporting_test.cpp)
zarvo_add_test(core.invariant SOURCES invariant_test.cpp)
