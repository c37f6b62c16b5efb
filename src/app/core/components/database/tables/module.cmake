zarvo_app_sources(location_table.h location_table.cpp tenant_table.h tenant_table.cpp user_table.h user_table.cpp)
