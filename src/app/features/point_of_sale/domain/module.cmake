zarvo_app_sources(
  receipt_data.h receipt_data.cpp
  sale_session.h
  pos_order_repository_contract.h)
