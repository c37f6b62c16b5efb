zarvo_app_sources(
  close_session_data.h close_session_data.cpp
  x_report_data.h)
