zarvo_app_sources(
  orders_delivery_module.h orders_delivery_module.cpp
  domain/delivery_routes.h
  domain/delivery_entities.h domain/delivery_entities.cpp
  domain/delivery_operations.h domain/delivery_operations.cpp
  domain/driver_repositories.h
  domain/order_stats_source.h
  domain/delivery_landing.h
  data/delivery_wire.h data/delivery_wire.cpp
  data/driver_data_sources.h data/driver_data_sources.cpp
  data/driver_repositories_impl.h data/driver_repositories_impl.cpp
  data/delivery_realtime_service.h data/delivery_realtime_service.cpp
  application/delivery_lists.h application/delivery_lists.cpp
  application/orders_delivery_state.h application/orders_delivery_state.cpp
  application/orders_delivery_bloc.h application/orders_delivery_bloc.cpp
  application/holder_order_stats_source.h application/holder_order_stats_source.cpp
  view/delivery_rules.h view/delivery_rules.cpp
  view/delivery_glyphs.h view/delivery_glyphs.cpp
  view/delivery_view_support.h view/delivery_view_support.cpp
  view/delivery_card_parts.h view/delivery_card_parts.cpp
  view/orders_list_view.h view/orders_list_view.cpp
  view/delivery_detail_cards.h view/delivery_detail_cards.cpp
  view/delivery_detail_sections.h view/delivery_detail_sections.cpp
  view/delivery_overlays.h view/delivery_overlays.cpp
  view/delivery_details_page.h view/delivery_details_page.cpp
  view/delivery_on_site_page.h view/delivery_on_site_page.cpp
  view/delivery_wallet.h view/delivery_wallet.cpp
  view/delivery_shell.h view/delivery_shell.cpp
  view/camera_image_capture.h view/camera_image_capture.cpp)
