zarvo_app_sources(
  scanner_result.h
  scanned_text.h scanned_text.cpp
  scanner_input_adapter.h scanner_input_adapter.cpp
  scan_arbiter.h scan_arbiter.cpp
  scan_feedback.h scan_feedback.cpp
  scanner_prefs.h scanner_prefs.cpp)
zarvo_app_sources(scanner_registrations.h scanner_registrations.cpp)
