zarvo_app_sources(
  migration_manager.h migration_manager.cpp
  migration_services.h
  migration_step.h
  schema_changer.h schema_changer.cpp
  steps_to_19.cpp
  steps_from_20.cpp
  pos_session_credentials.h pos_session_credentials.cpp)
