zarvo_app_sources(
  pos_row_mappings.h pos_row_mappings.cpp
  stored_credit_note_receipt.cpp
  pos_order_local_data_source.h pos_order_local_data_source.cpp
  pos_order_repository_impl.h pos_order_repository_impl.cpp
  reference_number_generator.h reference_number_generator.cpp
  tender_payment_journal.h tender_payment_journal.cpp
  till_sale_store.h till_sale_store.cpp
  interrupted_sale_scanner.h interrupted_sale_scanner.cpp
  pos_orders_remote_data_source.h pos_orders_remote_data_source.cpp
  checkout_session_reads.h checkout_session_reads.cpp)
