zarvo_app_sources(all_tables.h location_table.h location_table.cpp tenant_table.h tenant_table.cpp user_table.h user_table.cpp)
