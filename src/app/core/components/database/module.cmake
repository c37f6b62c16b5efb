zarvo_app_sources(
  app_database.h app_database.cpp
  close_on_exit.h close_on_exit.cpp
  column_cipher.h column_cipher.cpp
  instance_lock.h instance_lock.cpp)
zarvo_app_sources(database_registrations.h database_registrations.cpp)
