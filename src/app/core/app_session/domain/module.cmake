zarvo_app_sources(
  access_profile.h access_profile.cpp
  json_fields.h json_fields.cpp
  location_entity.h location_entity.cpp
  tenant_entity.h tenant_entity.cpp)
