zarvo_app_sources(
  filter_fields.h filter_fields.cpp
  paginated_select_field.h paginated_select_field.cpp
  dynamic_filter_sheet.h dynamic_filter_sheet.cpp)
