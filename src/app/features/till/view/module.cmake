zarvo_app_sources(
  checkout_services.h
  checkout_texts.h checkout_texts.cpp
  checkout_widgets.h checkout_widgets.cpp
  terminal_error_copy.h terminal_error_copy.cpp
  pos_glyphs.h pos_glyphs.cpp
  pos_keypad.h pos_keypad.cpp
  tender_tile.h tender_tile.cpp
  payment_keypad.h payment_keypad.cpp
  order_keypad.h order_keypad.cpp
  payment_pane.h payment_pane.cpp
  payment_success_pane.h payment_success_pane.cpp
  collection_step_views.h collection_step_views.cpp
  payment_collection_pane.h payment_collection_pane.cpp
  interrupted_sale_modal.h interrupted_sale_modal.cpp
  order_totals_footer.h order_totals_footer.cpp
  order_pane.h order_pane.cpp
  order_tabs_bar.h order_tabs_bar.cpp)
zarvo_app_sources(
  till_catalog_services.h
  catalogue_texts.h catalogue_texts.cpp
  item_thumbnails.h item_thumbnails.cpp
  product_card.h product_card.cpp
  catalog_loading_views.h catalog_loading_views.cpp
  product_note_modal.h product_note_modal.cpp
  catalog_pane.h catalog_pane.cpp
  customer_form.h customer_form.cpp
  shared_text.h
  customers_page.h customers_page.cpp
  customer_selection_flow.h customer_selection_flow.cpp
  till_scan_input.h till_scan_input.cpp
  scanner_pane.h scanner_pane.cpp
  camera_scanner_pane.h camera_scanner_pane.cpp)
