zarvo_app_sources(
  wedge_key_hook.h wedge_key_hook.cpp
  keyboard_wedge_adapter.h keyboard_wedge_adapter.cpp
  holding_keyboard_wedge.h holding_keyboard_wedge.cpp
  sunmi_scanner_adapter.h
  camera_scanner_adapter.h camera_scanner_adapter.cpp)
