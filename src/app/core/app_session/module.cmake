zarvo_app_sources(
  app_session_entries.h app_session_entries.cpp)
