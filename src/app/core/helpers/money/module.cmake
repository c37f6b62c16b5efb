zarvo_app_sources(
  halalas.h money.h money.cpp
  vat_class.h vat_class.cpp)
