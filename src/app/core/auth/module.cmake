zarvo_app_sources(
  admin_elevation.h
  auth_session_guard.h auth_session_guard.cpp
  auth_status.h
  sign_in_access.h
  token_source.h token_source.cpp)
