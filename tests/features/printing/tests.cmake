zarvo_add_test(printing.settings SOURCES printer_settings_test.cpp)
zarvo_add_test(printing.pdf SOURCES ticket_pdf_test.cpp LIBS zarvo_printing_support)
