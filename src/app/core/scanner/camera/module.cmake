zarvo_app_sources(
  barcode_capture.h
  barcode_decoder.h barcode_decoder.cpp
  frame_decode_pipeline.h frame_decode_pipeline.cpp
  camera_scan_controller.h camera_scan_controller.cpp
  qt_camera_scan_controller.h qt_camera_scan_controller.cpp)
