zarvo_app_sources(
  till_sessions_module.h till_sessions_module.cpp
  domain/till_session_sheets.h
  domain/session_streams.h domain/till_session_store.h
  domain/entities/close_session_data.h domain/entities/close_session_data.cpp
  domain/entities/x_report_data.h
  data/pos_session_remote_data_source.h data/pos_session_remote_data_source.cpp
  data/till_session_store_impl.h data/till_session_store_impl.cpp
  data/x_report_data_builder.h data/x_report_data_builder.cpp
  application/pos_session_gate_bloc.h application/pos_session_gate_bloc.cpp
  application/close_session_summary_refresh.h application/close_session_summary_refresh.cpp
  application/close_session_flow.h application/close_session_flow.cpp
  view/till_session_texts.h view/till_session_texts.cpp
  view/till_session_glyphs.h view/till_session_glyphs.cpp
  view/code128.h view/code128.cpp
  view/x_report_pdf_service.h view/x_report_pdf_service.cpp
  view/open_session_modal.h view/open_session_modal.cpp
  view/close_session_modal.h view/close_session_modal.cpp
  view/close_session_pin_page.h view/close_session_pin_page.cpp
  view/close_session_summary_page.h view/close_session_summary_page.cpp
  view/session_sheets.h view/session_sheets.cpp)
