zarvo_app_sources(
  orders_management_module.h orders_management_module.cpp
  domain/orders_routes.h
  domain/entities/order_params.h domain/entities/order_params.cpp
  domain/entities/catalog_entity.h
  domain/entities/order_items_edit.h domain/entities/order_items_edit.cpp
  domain/orders_repository.h domain/orders_use_cases.h
  data/orders_wire.h data/orders_wire.cpp
  data/orders_remote_data_source.h data/orders_remote_data_source.cpp
  data/orders_repository_impl.h data/orders_repository_impl.cpp)
zarvo_app_sources(
  domain/entities/order_tabs.h domain/entities/order_tabs.cpp
  application/orders_state.h application/orders_reducer.h application/orders_reducer.cpp)
zarvo_app_sources(domain/entities/order_actions.h domain/entities/order_actions.cpp)
zarvo_app_sources(data/orders_realtime_service.h data/orders_realtime_service.cpp)
zarvo_app_sources(application/order_items_draft.h application/order_items_draft.cpp)
zarvo_app_sources(domain/order_format.h domain/order_format.cpp)
zarvo_app_sources(application/order_flag_ticker.h application/order_flag_ticker.cpp)
zarvo_app_sources(data/orders_options_fetchers.h data/orders_options_fetchers.cpp)
zarvo_app_sources(
  domain/entities/order_config_entity.h domain/entities/order_config_entity.cpp
  domain/orders_use_cases.cpp
  data/order_config_wire.h data/order_config_wire.cpp
  data/orders_catalog_wire.h data/orders_catalog_wire.cpp
  application/orders_state.cpp application/orders_events.h
  application/orders_bloc.h application/orders_bloc.cpp)
zarvo_app_sources(
  data/kitchen_layout_preference.h data/kitchen_layout_preference.cpp
  view/orders_view_logic.h view/orders_view_logic.cpp
  view/order_glyphs.h view/order_glyphs.cpp
  view/orders_page_services.h
  view/orders_view_style.h view/orders_view_style.cpp
  view/order_action_controls.h view/order_action_controls.cpp
  view/order_completion_modal.h view/order_completion_modal.cpp
  view/order_signed_page_buttons.h view/order_signed_page_buttons.cpp
  view/orders_list_pane.h view/orders_list_pane.cpp
  view/order_detail_view.h view/order_detail_view.cpp
  view/order_detail_tables.h view/order_detail_tables.cpp
  view/orders_table_view.h view/orders_table_view.cpp
  view/kitchen_card_body.h view/kitchen_card_body.cpp
  view/orders_kitchen_view.h view/orders_kitchen_view.cpp
  view/orders_page.h view/orders_page.cpp)
zarvo_app_sources(view/order_qr_dialog.h view/order_qr_dialog.cpp view/kitchen_card_editor.h view/kitchen_card_editor.cpp)
zarvo_app_sources(
  orders_editors_module.h orders_editors_module.cpp
  view/widgets/overlays/orders_editors.h view/widgets/overlays/orders_editors.cpp
  view/widgets/overlays/cancel_order_modal.h view/widgets/overlays/cancel_order_modal.cpp
  view/widgets/overlays/assign_driver_drawer.h view/widgets/overlays/assign_driver_drawer.cpp
  view/widgets/overlays/orders_filter.h view/widgets/overlays/orders_filter.cpp
  view/widgets/overlays/editor_pieces.h view/widgets/overlays/editor_pieces.cpp
  view/widgets/overlays/order_change_right.h view/widgets/overlays/order_change_right.cpp
  view/widgets/overlays/edit_order_items_modal.h view/widgets/overlays/edit_order_items_modal.cpp
  view/widgets/overlays/edit_order_items_picker.h view/widgets/overlays/edit_order_items_picker.cpp
  view/widgets/overlays/create_sub_orders_modal.h view/widgets/overlays/create_sub_orders_modal.cpp)
