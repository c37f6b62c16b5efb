zarvo_app_sources(
  app_theme.h app_theme.cpp
  settings_bloc.h settings_bloc.cpp
  settings_data_sources.h settings_data_sources.cpp
  settings_repositories.h settings_repositories_impl.h
  settings_scope.h settings_scope.cpp)
