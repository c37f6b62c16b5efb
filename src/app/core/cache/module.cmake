zarvo_app_sources(
  preferences_store.h preferences_store.cpp
  preferences_dao.h)
zarvo_app_sources(cache_manager.h cache_manager.cpp
  downloaded_file_cache.h downloaded_file_cache.cpp
  image_cache_managers.h image_cache_managers.cpp)
