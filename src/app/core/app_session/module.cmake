zarvo_app_sources(
  bearer_tokens.h bearer_tokens.cpp
  session_registrations.h session_registrations.cpp)
