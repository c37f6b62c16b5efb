zarvo_app_sources(
  feed_subscription.h
  pos_catalog_bloc.h pos_catalog_bloc.cpp
  pos_customers_bloc.h pos_customers_bloc.cpp
  pos_scanner_bloc.h pos_scanner_bloc.cpp)
