zarvo_app_sources(
  access_getters.cpp
  access_profile.h access_profile.cpp
  app_session_entries.h
  session_resettable.h
  app_session_snapshot.h app_session_snapshot.cpp
  json_fields.h json_fields.cpp
  location_entity.h location_entity.cpp
  tenant_entity.h tenant_entity.cpp
  user_info.h user_info.cpp)
