# The till's shell, status strips, order history and details, and receipts.
zarvo_add_test(till.receipt SOURCES receipt_test.cpp LIBS zarvo_printing_support)
zarvo_add_test(till.shell SOURCES till_shell_test.cpp LIBS zarvo_checkout_test_support)
zarvo_add_test(till.entry SOURCES till_entry_test.cpp LIBS zarvo_dev_backend_lib zarvo_host_core)
zarvo_add_test(till.history SOURCES till_history_test.cpp LIBS zarvo_sale_test_support)
zarvo_add_test(till.journey SOURCES till_journey_test.cpp LIBS zarvo_dev_backend_lib zarvo_host_core zarvo_printing_support TIMEOUT 600)
zarvo_add_test(till.print SOURCES till_print_test.cpp LIBS zarvo_printing_support zarvo_host_core)
zarvo_add_test(till.strips SOURCES till_strips_test.cpp LIBS zarvo_einvoicing_unit_support)
zarvo_add_test(till.layer SOURCES till_layer_test.cpp LIBS zarvo_dev_backend_lib zarvo_host_core)
