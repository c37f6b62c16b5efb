zarvo_app_sources(
  catalog_row_mappings.h catalog_row_mappings.cpp
  catalog_search_index.h catalog_search_index.cpp
  pos_locale_data_source.h pos_locale_data_source.cpp
  catalog_repository.h
  pos_catalog_repository_impl.h)
