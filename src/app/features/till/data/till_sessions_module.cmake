zarvo_app_sources(
  pos_session_remote_data_source.h pos_session_remote_data_source.cpp
  x_report_data_builder.h x_report_data_builder.cpp)
