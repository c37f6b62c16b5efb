zarvo_app_sources(
  inventory_module.h inventory_module.cpp
  domain/inventory_routes.h
  domain/inventory_entities.h domain/inventory_entities.cpp
  domain/inventory_repository.h
  data/inventory_models.h data/inventory_models.cpp
  data/inventory_remote_data_source.h data/inventory_remote_data_source.cpp
  data/inventory_repository_impl.h data/inventory_repository_impl.cpp
  application/inventory_state.h application/inventory_state.cpp
  application/inventory_bloc.h application/inventory_bloc.cpp
  view/inventory_texts.h view/inventory_texts.cpp
  view/inventory_table.h view/inventory_table.cpp
  view/inventory_item_card.h view/inventory_item_card.cpp
  view/inventory_filters.h view/inventory_filters.cpp
  view/inventory_screen.h view/inventory_screen.cpp
  view/inventory_wedge_listener.h view/inventory_wedge_listener.cpp
  view/inventory_scan_widgets.h view/inventory_scan_widgets.cpp
  view/inventory_add_product_page.h view/inventory_add_product_page.cpp
  view/inventory_camera_pages.h view/inventory_camera_pages.cpp)
