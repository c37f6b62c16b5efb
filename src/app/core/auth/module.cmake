zarvo_app_sources(
  auth_session_guard.h auth_session_guard.cpp
  auth_status.h)
