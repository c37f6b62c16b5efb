zarvo_app_sources(
  chain_ledger.h chain_ledger.cpp
  icv_series.h icv_series.cpp)
