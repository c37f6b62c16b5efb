# The till's shell, its status strips, order history and details, and the
# receipt's layout and document.
zarvo_app_sources(
  receipt_layout.h receipt_layout.cpp
  receipt_print_widget.h receipt_print_widget.cpp
  receipt_pdf_service.h receipt_pdf_service.cpp)
zarvo_app_sources(
  till_services.h
  till_labels.h till_labels.cpp
  pos_order_status.h pos_order_status.cpp
  refusal_notices.h refusal_notices.cpp)
zarvo_app_sources(
  till_glyphs.h till_glyphs.cpp
  zatca_renewal_surfaces.h zatca_renewal_surfaces.cpp)
zarvo_app_sources(unsent_invoices_strip.h unsent_invoices_strip.cpp)
zarvo_app_sources(till_status_strips.h till_status_strips.cpp till_notice.h till_notice.cpp)
zarvo_app_sources(terminal_status_strip.h terminal_status_strip.cpp)
zarvo_app_sources(pos_receipt_actions.h pos_receipt_actions.cpp)
zarvo_app_sources(pos_shell_parts.h pos_shell_parts.cpp)
zarvo_app_sources(pos_shell_menu.h pos_shell_menu.cpp)
zarvo_app_sources(
  reload_data_overlay.h reload_data_overlay.cpp
  pos_shell_page.h pos_shell_page.cpp)
zarvo_app_sources(pos_order_history_page.h pos_order_history_page.cpp pos_order_details_page.h pos_order_details_page.cpp)
zarvo_app_sources(till_page_bar.h till_page_bar.cpp)
zarvo_app_sources(till_screens.h till_screens.cpp)
zarvo_app_sources(return_sale_button.h return_sale_button.cpp)
