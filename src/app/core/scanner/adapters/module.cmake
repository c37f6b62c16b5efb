zarvo_app_sources(
  keyboard_wedge_adapter.h keyboard_wedge_adapter.cpp
  sunmi_scanner_adapter.h
  camera_scanner_adapter.h camera_scanner_adapter.cpp)
