zarvo_app_sources(
  preferences_store.h preferences_store.cpp
  preferences_dao.h)
