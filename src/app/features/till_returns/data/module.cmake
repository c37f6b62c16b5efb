zarvo_app_sources(
  pos_returns_models.h pos_returns_models.cpp
  pos_returns_remote_data_source.h pos_returns_remote_data_source.cpp
  pos_returns_repository_impl.h pos_returns_repository_impl.cpp
  return_store_impl.h return_store_impl.cpp)
