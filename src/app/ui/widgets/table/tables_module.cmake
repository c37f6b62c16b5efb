zarvo_app_sources(
  app_data_column.h app_data_column.cpp
  app_data_table_config.h app_data_table_config.cpp
  app_data_grid_model.h app_data_grid_model.cpp
  app_data_grid.h app_data_grid.cpp
  table_glyphs.h table_glyphs.cpp
  app_data_grid_columns.h app_data_grid_columns.cpp
)
zarvo_app_sources(
  app_data_table_card.h app_data_table_card.cpp
)
zarvo_app_sources(
  app_pagination.h app_pagination.cpp
  app_detail_items_table.h app_detail_items_table.cpp
)
