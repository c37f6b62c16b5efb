zarvo_app_sources(
  app_database.h app_database.cpp
  instance_lock.h instance_lock.cpp)
