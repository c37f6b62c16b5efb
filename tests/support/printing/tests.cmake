# The printing harness: readers of the PDFs the program writes, waybills the
# back-end serves, a private print server and a printer on loopback.
add_library(zarvo_printing_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/pdf_tools.h ${CMAKE_CURRENT_LIST_DIR}/pdf_tools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/arabic_shaping.h ${CMAKE_CURRENT_LIST_DIR}/arabic_shaping.cpp
  ${CMAKE_CURRENT_LIST_DIR}/waybill_media.h ${CMAKE_CURRENT_LIST_DIR}/waybill_media.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_network_printer.h ${CMAKE_CURRENT_LIST_DIR}/fake_network_printer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/private_cups.h ${CMAKE_CURRENT_LIST_DIR}/private_cups.cpp)
target_link_libraries(zarvo_printing_support PUBLIC zarvo_test_support zarvo_dev_backend_lib zarvo_cups)
zarvo_use_test_pch(zarvo_printing_support)
