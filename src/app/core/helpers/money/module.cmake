zarvo_app_sources(
  money.h money.cpp
  vat_class.h vat_class.cpp)
