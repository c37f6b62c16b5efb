zarvo_app_sources(
  file_selector.h url_launcher.h drag_and_drop.h
  desktop_files.cpp)
