zarvo_app_sources(
  till_session_texts.h till_session_texts.cpp
  till_session_glyphs.h till_session_glyphs.cpp
  code128.h code128.cpp
  x_report_pdf_service.h x_report_pdf_service.cpp
  open_session_modal.h open_session_modal.cpp
  close_session_modal.h close_session_modal.cpp
  close_session_pin_page.h close_session_pin_page.cpp
  close_session_summary_page.h close_session_summary_page.cpp)
