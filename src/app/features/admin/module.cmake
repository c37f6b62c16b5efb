zarvo_app_sources(
  application/admin_session_bloc.h application/admin_session_bloc.cpp
  data/admin_access_repository_impl.h data/admin_access_repository_impl.cpp
  domain/admin_access.h)
