zarvo_app_sources(
  pos_orders_state.h pos_orders_state.cpp
  pos_orders_event.h pos_orders_event.cpp
  pos_orders_bloc.h pos_orders_bloc.cpp)
