# Documents: the fonts they are written in, QR codes as vector modules, a
# column laid out for a page of its own height, and the page box of a PDF.
zarvo_app_sources(
  pdf_fonts.h pdf_fonts.cpp
  pdf_qr.h pdf_qr.cpp
  pdf_column.h pdf_column.cpp
  pdf_page_box.h pdf_page_box.cpp)
find_package(ZLIB REQUIRED)
target_link_libraries(app PRIVATE PkgConfig::QRENCODE ZLIB::ZLIB)
