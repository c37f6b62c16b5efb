zarvo_app_sources(
  till_catalog_services.h
  catalogue_texts.h catalogue_texts.cpp
  item_thumbnails.h item_thumbnails.cpp
  product_card.h product_card.cpp
  catalog_loading_views.h catalog_loading_views.cpp
  product_note_modal.h product_note_modal.cpp
  catalog_pane.h catalog_pane.cpp
  customer_form.h customer_form.cpp
  customers_page.h customers_page.cpp
  customer_selection_flow.h customer_selection_flow.cpp
  till_scan_input.h till_scan_input.cpp
  scanner_pane.h scanner_pane.cpp
  camera_scanner_pane.h camera_scanner_pane.cpp
  catalog_screen_factory.h catalog_screen_factory.cpp)
