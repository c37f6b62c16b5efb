zarvo_app_sources(
  landing_module.h landing_module.cpp
  domain/landing_routes.h
  domain/more_visibility.h domain/more_visibility.cpp
  domain/search_command.h
  application/search_command_registry.h application/search_command_registry.cpp
  application/search_verifiers.h application/search_verifiers.cpp
  application/global_search_bloc.h application/global_search_bloc.cpp
  view/placeholder_home_page.h view/placeholder_home_page.cpp)
