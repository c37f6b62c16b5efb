zarvo_app_sources(
  pos_order_repository.h
  customer_repository.h)
