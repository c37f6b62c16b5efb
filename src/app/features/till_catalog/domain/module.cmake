zarvo_app_sources(
  shared_text.h
  catalog_screens.h
  pos_catalog_repository.h
  watch_catalog_use_case.h
  pos_customer_use_case.h
  customer_phone.h customer_phone.cpp)
