zarvo_app_sources(
  cursor_page_window.h cursor_page_window.cpp
  footer_controls.h footer_controls.cpp
  app_pages_footer.h app_pages_footer.cpp
  app_wide_footer.h app_wide_footer.cpp
)
