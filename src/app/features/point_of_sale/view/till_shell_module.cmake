# The till's shell, its status strips, order history and details, and the
# receipt's layout and document.
zarvo_app_sources(
  receipt_layout.h receipt_layout.cpp
  receipt_print_widget.h receipt_print_widget.cpp
  receipt_pdf_service.h receipt_pdf_service.cpp)
