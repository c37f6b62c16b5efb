zarvo_app_sources(
  app_session_entries.h app_session_entries.cpp
  bearer_tokens.h bearer_tokens.cpp
  session_registrations.h session_registrations.cpp
  session_resettable.h)
