zarvo_app_sources(
  scanner_tokens.h
  scanner_icons.h scanner_icons.cpp
  scanner_motion.h scanner_motion.cpp
  scanner_painters.h scanner_painters.cpp
  scanner_layout.h scanner_layout.cpp
  app_scanner_labels.h)
zarvo_app_sources(
  app_scanner_header.h app_scanner_header.cpp
  app_scanner_dock.h app_scanner_dock.cpp
  app_scanner_settings_list.h app_scanner_settings_list.cpp
  camera_error_actions.h camera_error_actions.cpp
  app_camera_scanner.h app_camera_scanner.cpp
  camera_preview.h camera_preview.cpp
  app_hardware_scanner_panel.h app_hardware_scanner_panel.cpp
  camera_scan_overlay.h camera_scan_overlay.cpp)
