zarvo_app_sources(
  app_modal_flows.cpp
  app_persistent_sheet.h app_persistent_sheet.cpp
  app_pull_to_refresh.h app_pull_to_refresh.cpp)
