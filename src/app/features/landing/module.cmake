zarvo_app_sources(
  landing_module.h landing_module.cpp
  domain/landing_routes.h
  domain/more_visibility.h domain/more_visibility.cpp
  view/placeholder_home_page.h view/placeholder_home_page.cpp)
