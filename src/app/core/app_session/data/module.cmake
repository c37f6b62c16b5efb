zarvo_app_sources(
  app_session_local_data_source.h app_session_local_data_source.cpp
  app_session_entries.cpp
  app_session_prefs.h app_session_prefs.cpp
  app_session_remote_data_source.h app_session_remote_data_source.cpp
  app_session_repository.h app_session_repository.cpp
  permissions_payload.h
  session_mappers.h session_mappers.cpp)
