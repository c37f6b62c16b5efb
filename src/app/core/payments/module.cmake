zarvo_app_sources(
  card_payment_types.h
  card_terminal.h
  card_payment_bloc.h card_payment_bloc.cpp)
