add_library(zarvo_sale_test_support STATIC
  "${CMAKE_CURRENT_LIST_DIR}/support/sale_fixture.h"
  "${CMAKE_CURRENT_LIST_DIR}/support/sale_fixture.cpp")
target_link_libraries(zarvo_sale_test_support PUBLIC zarvo_einvoicing_unit_support)
target_include_directories(zarvo_sale_test_support PUBLIC "${CMAKE_CURRENT_LIST_DIR}/support")
target_precompile_headers(zarvo_sale_test_support REUSE_FROM zarvo_test_support)

zarvo_add_test(sale.entities SOURCES entities_test.cpp)
zarvo_add_test(sale.totals SOURCES totals_test.cpp)
zarvo_add_test(sale.bloc SOURCES pos_orders_bloc_test.cpp LIBS zarvo_sale_test_support)
zarvo_add_test(sale.references SOURCES reference_number_test.cpp LIBS zarvo_sale_test_support)
zarvo_add_test(sale.finalize SOURCES finalize_sale_test.cpp LIBS zarvo_sale_test_support TIMEOUT 900)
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
zarvo_add_test(sale.tabs_across_sessions SOURCES tabs_across_sessions_test.cpp
  LIBS zarvo_sale_test_support zarvo_host_core zarvo_dev_backend_lib)
