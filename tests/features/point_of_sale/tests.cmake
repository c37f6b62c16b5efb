add_library(zarvo_sale_test_support STATIC
  "${CMAKE_CURRENT_LIST_DIR}/support/local_pos_order_repository.h"
  "${CMAKE_CURRENT_LIST_DIR}/support/local_pos_order_repository.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/support/sale_fixture.h"
  "${CMAKE_CURRENT_LIST_DIR}/support/sale_fixture.cpp")
target_link_libraries(zarvo_sale_test_support PUBLIC zarvo_einvoicing_unit_support)
target_include_directories(zarvo_sale_test_support PUBLIC "${CMAKE_CURRENT_LIST_DIR}/support")

zarvo_add_test(sale.entities SOURCES entities_test.cpp)
zarvo_add_test(sale.totals SOURCES totals_test.cpp)
zarvo_add_test(sale.bloc SOURCES pos_orders_bloc_test.cpp LIBS zarvo_sale_test_support)
zarvo_add_test(sale.references SOURCES reference_number_test.cpp LIBS zarvo_sale_test_support)
zarvo_add_test(sale.finalize SOURCES finalize_sale_test.cpp LIBS zarvo_sale_test_support TIMEOUT 900)
zarvo_add_test(sale.recovery SOURCES payment_journal_test.cpp LIBS zarvo_sale_test_support)
