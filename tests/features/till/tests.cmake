add_library(zarvo_sale_test_support STATIC
  "${CMAKE_CURRENT_LIST_DIR}/support/sale_fixture.h"
  "${CMAKE_CURRENT_LIST_DIR}/support/sale_fixture.cpp")
target_link_libraries(zarvo_sale_test_support PUBLIC zarvo_einvoicing_unit_support)
target_include_directories(zarvo_sale_test_support PUBLIC "${CMAKE_CURRENT_LIST_DIR}/support")
zarvo_use_test_pch(zarvo_sale_test_support)

zarvo_add_test(sale.entities SOURCES entities_test.cpp)
zarvo_add_test(sale.totals SOURCES totals_test.cpp)
zarvo_add_test(sale.bloc SOURCES pos_orders_bloc_test.cpp LIBS zarvo_sale_test_support)
zarvo_add_test(sale.order_entry SOURCES order_entry_test.cpp LIBS zarvo_sale_test_support)
zarvo_add_test(sale.references SOURCES reference_number_test.cpp LIBS zarvo_sale_test_support)
zarvo_add_test(sale.finalize SOURCES finalize_sale_test.cpp LIBS zarvo_sale_test_support zarvo_printing_support TIMEOUT 900)
zarvo_add_test(sale.recovery SOURCES payment_journal_test.cpp LIBS zarvo_sale_test_support)
zarvo_add_test(sale.remote SOURCES remote_orders_test.cpp LIBS zarvo_sale_test_support)

# A till process for the crash test to kill.
add_executable(sale_crash_child "${CMAKE_CURRENT_LIST_DIR}/sale_crash_child.cpp")
target_link_libraries(sale_crash_child PRIVATE app zarvo_host_core zarvo_sale_test_support)
set_target_properties(sale_crash_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
zarvo_add_test(sale.crash SOURCES sale_crash_test.cpp LIBS zarvo_sale_test_support TIMEOUT 900)
target_compile_definitions(test_sale_crash PRIVATE ZARVO_SALE_CRASH_CHILD="$<TARGET_FILE_NAME:sale_crash_child>")
add_dependencies(test_sale_crash sale_crash_child)
zarvo_add_test(sale.catalog SOURCES catalog_test.cpp LIBS zarvo_sale_test_support)

# The checkout: the till's payment, collection, success, order and tabs
# panes over the sale fixture, with a till host that places them.
add_library(zarvo_checkout_test_support STATIC
  "${CMAKE_CURRENT_LIST_DIR}/support/checkout_fixture.h"
  "${CMAKE_CURRENT_LIST_DIR}/support/checkout_fixture.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/support/online_checkout.h")
target_link_libraries(zarvo_checkout_test_support PUBLIC zarvo_sale_test_support)
zarvo_use_test_pch(zarvo_checkout_test_support)
zarvo_add_test(checkout.rules SOURCES checkout_rules_test.cpp)
zarvo_add_test(checkout.payment SOURCES checkout_payment_test.cpp LIBS zarvo_checkout_test_support)
# A process per case: the success pane remembers for the whole run which
# sale references printed by themselves, and each case's first sale has the
# same reference on its fresh database.
zarvo_add_test(checkout.collection SOURCES checkout_collection_test.cpp LIBS zarvo_checkout_test_support zarvo_printing_support zarvo_host_core EACH_CASE)
zarvo_add_test(checkout.order SOURCES checkout_order_test.cpp LIBS zarvo_checkout_test_support)
# A till killed while a card charge is on the reader, for the recovery test.
add_executable(checkout_charge_child "${CMAKE_CURRENT_LIST_DIR}/checkout_charge_child.cpp")
target_link_libraries(checkout_charge_child PRIVATE app)
set_target_properties(checkout_charge_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
zarvo_add_test(checkout.recovery SOURCES checkout_recovery_test.cpp LIBS zarvo_checkout_test_support TIMEOUT 600)
target_compile_definitions(test_checkout_recovery PRIVATE ZARVO_CHECKOUT_CHARGE_CHILD="$<TARGET_FILE_NAME:checkout_charge_child>")
add_dependencies(test_checkout_recovery checkout_charge_child)
# The development card reader preload, loaded into the test as run.sh would.
zarvo_add_test(checkout.dev_card SOURCES checkout_dev_card_test.cpp)
target_compile_definitions(test_checkout_dev_card PRIVATE ZARVO_DEV_CARD_LIBRARY="$<TARGET_FILE:zarvo_dev_card>")
add_dependencies(test_checkout_dev_card zarvo_dev_card)
add_executable(dev_card_probe "${CMAKE_CURRENT_LIST_DIR}/dev_card_probe.cpp")
target_link_libraries(dev_card_probe PRIVATE app)
set_target_properties(dev_card_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
target_compile_definitions(test_checkout_dev_card PRIVATE ZARVO_DEV_CARD_PROBE="$<TARGET_FILE_NAME:dev_card_probe>")
add_dependencies(test_checkout_dev_card dev_card_probe)
zarvo_add_test(checkout.journey SOURCES checkout_journey_test.cpp LIBS zarvo_checkout_test_support zarvo_dev_backend_lib TIMEOUT 600)

# The till's catalogue, customers and scanner screens and holders.
zarvo_add_test(catalogue.holders SOURCES catalogue_holders_test.cpp LIBS zarvo_sale_test_support)
zarvo_add_test(catalogue.selection SOURCES catalogue_selection_test.cpp LIBS zarvo_sale_test_support)
zarvo_add_test(catalogue.pane SOURCES catalogue_pane_test.cpp LIBS zarvo_sale_test_support)
zarvo_add_test(till.row_paint SOURCES till_arabic_paint_test.cpp LIBS zarvo_sale_test_support)
zarvo_add_test(catalogue.remote SOURCES catalogue_remote_test.cpp LIBS zarvo_sale_test_support zarvo_dev_backend_lib)
zarvo_add_test(catalogue.camera SOURCES catalogue_camera_test.cpp ../../core/scanner/frames.cpp
  LIBS zarvo_sale_test_support PkgConfig::QRENCODE ZXing::ZXing)

# Returns: the lookup over HTTPS, the submission with its signed credit
# note, the holder and the screens.
add_library(zarvo_returns_test_support STATIC
  "${CMAKE_CURRENT_LIST_DIR}/support/returns_fixture.h"
  "${CMAKE_CURRENT_LIST_DIR}/support/returns_fixture.cpp")
target_link_libraries(zarvo_returns_test_support PUBLIC zarvo_sale_test_support zarvo_dev_backend_lib)
zarvo_use_test_pch(zarvo_returns_test_support)
zarvo_add_test(returns.pricing SOURCES returns_pricing_test.cpp)
zarvo_add_test(returns.lookup SOURCES returns_lookup_test.cpp LIBS zarvo_returns_test_support)
zarvo_add_test(returns.submit SOURCES returns_submit_test.cpp LIBS zarvo_returns_test_support zarvo_printing_support TIMEOUT 600)
zarvo_add_test(returns.screens SOURCES returns_screens_test.cpp LIBS zarvo_returns_test_support TIMEOUT 600)

zarvo_add_test(sale.tabs_across_sessions SOURCES tabs_across_sessions_test.cpp
  LIBS zarvo_sale_test_support zarvo_host_core zarvo_dev_backend_lib)

# Returns submitted by a till process that is killed around the COMMIT and
# at random moments.
zarvo_add_test(returns.crash SOURCES returns_crash_test.cpp LIBS zarvo_sale_test_support TIMEOUT 900)
target_compile_definitions(test_returns_crash PRIVATE ZARVO_SALE_CRASH_CHILD="$<TARGET_FILE_NAME:sale_crash_child>")
add_dependencies(test_returns_crash sale_crash_child)
zarvo_add_test(catalogue.journey SOURCES catalogue_journey_test.cpp LIBS zarvo_checkout_test_support zarvo_dev_backend_lib)
zarvo_add_test(catalogue.search_index SOURCES catalogue_search_index_test.cpp LIBS zarvo_dev_backend_lib)
zarvo_add_test(catalogue.items_stream SOURCES catalogue_items_stream_test.cpp LIBS zarvo_dev_backend_lib)
# The till's shell, status strips, order history and details, and receipts.
zarvo_add_test(till.receipt SOURCES receipt_test.cpp LIBS zarvo_printing_support)
zarvo_add_test(till.shell SOURCES till_shell_test.cpp LIBS zarvo_checkout_test_support)
zarvo_add_test(till.entry SOURCES till_entry_test.cpp LIBS zarvo_dev_backend_lib zarvo_host_core)
zarvo_add_test(till.history SOURCES till_history_test.cpp LIBS zarvo_sale_test_support)
zarvo_add_test(till.journey SOURCES till_journey_test.cpp LIBS zarvo_dev_backend_lib zarvo_host_core zarvo_printing_support TIMEOUT 600)
zarvo_add_test(till.print SOURCES till_print_test.cpp LIBS zarvo_printing_support zarvo_host_core)
zarvo_add_test(till.strips SOURCES till_strips_test.cpp LIBS zarvo_einvoicing_unit_support)
zarvo_add_test(till.layer SOURCES till_layer_test.cpp LIBS zarvo_dev_backend_lib zarvo_host_core)
