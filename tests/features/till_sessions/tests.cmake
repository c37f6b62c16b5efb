zarvo_add_test(till_session.gate SOURCES gate_test.cpp LIBS zarvo_dev_backend_lib)
