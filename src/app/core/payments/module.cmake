zarvo_app_sources(
  card_payment_types.h
  card_terminal.h device_card_terminal.h device_card_terminal.cpp
  card_payment_bloc.h card_payment_bloc.cpp)
