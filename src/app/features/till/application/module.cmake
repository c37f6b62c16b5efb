zarvo_app_sources(
  till_streams.h
  watch_listen.h
  pos_zatca_sale.h pos_zatca_sale.cpp
  finalize_sale_use_case.h finalize_sale_use_case.cpp
  pos_orders_state.h pos_orders_state.cpp
  pos_orders_event.h pos_orders_event.cpp
  pos_orders_bloc.h pos_orders_bloc.cpp
  pos_order_entry.h pos_order_entry.cpp)
