zarvo_app_sources(
  more_entries.h more_entries.cpp
  app_settings_toggles.h app_settings_toggles.cpp
  setting_row.h setting_row.cpp)
