zarvo_app_sources(
  app_icon_cards.h app_icon_cards.cpp
  app_labeled_dropdown.h app_labeled_dropdown.cpp
  app_line_tile.h app_line_tile.cpp
  app_small_pieces.h app_small_pieces.cpp
  app_surface_treatments.h app_surface_treatments.cpp
  desktop_split_view.h desktop_split_view.cpp
  draggable_sheet_layout.h draggable_sheet_layout.cpp)
zarvo_app_sources(kit_size_transition.h kit_size_transition.cpp)
zarvo_app_sources(kit_still_transition.h kit_still_transition.cpp)
zarvo_app_sources(kit_scroll_bars.h kit_scroll_bars.cpp)
