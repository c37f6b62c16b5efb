zarvo_app_sources(
  landing_module.h landing_module.cpp
  domain/landing_routes.h
  domain/landing_repository.h
  domain/update_version_params.h domain/update_version_params.cpp
  domain/update_version_use_case.h domain/update_version_use_case.cpp
  data/landing_data_source.h data/landing_data_source.cpp
  data/landing_repository_impl.h data/landing_repository_impl.cpp
  application/landing_state.h application/landing_state.cpp
  application/landing_bloc.h application/landing_bloc.cpp
  domain/more_visibility.h domain/more_visibility.cpp
  domain/personal_info_prompt.h
  domain/search_command.h
  application/search_command_registry.h application/search_command_registry.cpp
  application/search_verifiers.h application/search_verifiers.cpp
  application/global_search_bloc.h application/global_search_bloc.cpp
  domain/landing_module_def.h domain/landing_module_def.cpp
  view/module_enabled_state.h view/module_enabled_state.cpp
  view/landing_scroll_area.h view/landing_scroll_area.cpp
  view/landing_module_card.h view/landing_module_card.cpp
  view/compact_module_tile.h view/compact_module_tile.cpp
  view/landing_empty_state.h view/landing_empty_state.cpp
  view/no_modules_placeholder.h view/no_modules_placeholder.cpp
  view/module_grid_area.h view/module_grid_area.cpp
  view/modules_panel.h view/modules_panel.cpp
  view/personal_glyphs.h view/personal_glyphs.cpp
  view/order_stats_section.h view/order_stats_section.cpp
  view/driver_order_stats.h view/driver_order_stats.cpp
  view/landing_collapse_math.h
  view/landing_two_pane_section.h view/landing_two_pane_section.cpp
  view/live_date_label.h view/live_date_label.cpp
  view/landing_glassy_background.h view/landing_glassy_background.cpp
  view/compact_identity_band.h view/compact_identity_band.cpp
  view/landing_bottom_nav.h view/landing_bottom_nav.cpp
  view/compact_location_info_card.h view/compact_location_info_card.cpp
  view/store_landing_view.h view/store_landing_view.cpp
  view/store_compact_view.h view/store_compact_view.cpp
  view/compact_hero_card.h view/compact_hero_card.cpp
  view/compact_user_info_card.h view/compact_user_info_card.cpp
  view/hero_card_carousel.h view/hero_card_carousel.cpp
  view/personal_hero_header.h view/personal_hero_header.cpp
  view/personal_landing_header.h view/personal_landing_header.cpp
  view/palette_logo.h view/palette_logo.cpp
  view/palette_bottom_bar.h view/palette_bottom_bar.cpp
  view/command_row.h view/command_row.cpp
  view/command_list_view.h view/command_list_view.cpp
  view/command_input_view.h view/command_input_view.cpp
  view/global_search_modal.h view/global_search_modal.cpp
  view/personal_landing_view.h view/personal_landing_view.cpp
  view/personal_compact_view.h view/personal_compact_view.cpp
  view/more_glyphs.h
  view/more_groups.h view/more_groups.cpp
  view/more_menu_body.h view/more_menu_body.cpp
  view/more_entries_view.h view/more_entries_view.cpp
  view/more_page.h view/more_page.cpp
  view/personal_info_modal.h view/personal_info_modal.cpp
  view/quick_actions_sheet.h view/quick_actions_sheet.cpp
  landing_attention_module.h landing_attention_module.cpp
  view/attention_glyphs.h view/attention_glyphs.cpp
  view/attention_items.h view/attention_items.cpp
  view/attention_card.h view/attention_card.cpp
  view/attention_panel.h view/attention_panel.cpp
  view/landing_screen.h view/landing_screen.cpp)
