zarvo_app_sources(
  design_system_module.h design_system_module.cpp
  domain/design_system_routes.h
  view/catalog.h view/catalog.cpp
  view/catalog_sections.h view/catalog_entry_kit.h
  view/catalog_search.h view/catalog_search.cpp
  view/catalog_icons.h view/catalog_icons.cpp
  view/catalog_token_pieces.h view/catalog_token_pieces.cpp
  view/catalog_demo_pieces.h view/catalog_demo_pieces.cpp
  view/catalog_tokens_section.cpp view/catalog_theme_section.cpp
  view/catalog_layout_section.cpp view/catalog_buttons_section.cpp
  view/catalog_inputs_section.cpp view/catalog_content_section.cpp
  view/catalog_cards_section.cpp view/catalog_feedback_section.cpp
  view/catalog_overlays_section.cpp view/catalog_navigation_section.cpp
  view/catalog_table_section.cpp view/catalog_skeleton_section.cpp
  view/catalog_decorations_section.cpp view/catalog_lottie_section.cpp
  view/catalog_scanner_section.cpp view/catalog_helpers_section.cpp)
zarvo_app_sources(
  view/catalog_entry_card.h view/catalog_entry_card.cpp
  view/design_system_playbook_page.h view/design_system_playbook_page.cpp
  view/layout_showcase_page.h view/layout_showcase_page.cpp)
