zarvo_app_sources(
  main.cpp
  app_runner.h app_runner.cpp
  injection_container.h injection_container.cpp)
zarvo_app_sources(registrations.h feature_registrations.cpp)
