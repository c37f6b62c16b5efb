zarvo_app_sources(
  app_session_bloc.h app_session_bloc.cpp
  app_session_scope.h app_session_scope.cpp
  app_session_state.h app_session_state.cpp
  app_session_pos_sync_source.h app_session_pos_sync_source.cpp
  session_notifiers.h)
