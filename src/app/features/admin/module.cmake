zarvo_app_sources(
  admin_module.h admin_module.cpp
  application/admin_session_bloc.h application/admin_session_bloc.cpp
  data/admin_access_repository_impl.h data/admin_access_repository_impl.cpp
  domain/admin_access.h)
