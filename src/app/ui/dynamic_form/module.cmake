zarvo_app_sources(
  dynamic_filter_models.h dynamic_filter_models.cpp
  remote_options_fetcher.h remote_options_fetcher.cpp
  filter_fields.h filter_fields.cpp
  paginated_select_field.h paginated_select_field.cpp
  dynamic_filter_sheet.h dynamic_filter_sheet.cpp)
