zarvo_app_sources(
  domain/entities/order_entity.h domain/entities/order_entity.cpp
  domain/entities/order_params.h domain/entities/order_params.cpp
  domain/entities/catalog_entity.h
  domain/entities/order_items_edit.h domain/entities/order_items_edit.cpp
  domain/entities/order_tabs.h domain/entities/order_tabs.cpp
  domain/entities/order_actions.h domain/entities/order_actions.cpp)
