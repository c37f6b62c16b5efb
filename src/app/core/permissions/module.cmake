zarvo_app_sources(
  zarvo_permission.h zarvo_permission.cpp)
