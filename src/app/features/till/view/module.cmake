zarvo_app_sources(
  checkout_services.h
  checkout_texts.h checkout_texts.cpp
  checkout_widgets.h checkout_widgets.cpp
  terminal_error_copy.h terminal_error_copy.cpp
  pos_glyphs.h pos_glyphs.cpp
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
