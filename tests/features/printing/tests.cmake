zarvo_add_test(printing.settings SOURCES printer_settings_test.cpp)
zarvo_add_test(printing.pdf SOURCES ticket_pdf_test.cpp LIBS zarvo_printing_support)
zarvo_add_test(printing.service SOURCES receipt_printer_test.cpp LIBS zarvo_printing_support)
zarvo_add_test(printing.flow SOURCES print_flow_test.cpp LIBS zarvo_printing_support)
zarvo_add_test(printing.orders SOURCES order_documents_test.cpp LIBS zarvo_printing_support)
zarvo_add_test(printing.ticket SOURCES order_ticket_test.cpp)
zarvo_add_test(printing.modal SOURCES printer_modal_test.cpp LIBS zarvo_printing_support)
# A process per case: each case starts a CUPS server of its own (named by
# CUPS_SERVER), and the CUPS library reads which server to use once per
# process.
zarvo_add_test(printing.cups SOURCES cups_printing_test.cpp LIBS zarvo_printing_support zarvo_host_core EACH_CASE)
zarvo_add_test(printing.receipt_qr SOURCES receipt_qr_test.cpp LIBS zarvo_printing_support zarvo_host_core zarvo_sale_test_support)
