zarvo_app_sources(
  pos_decode.h pos_decode.cpp
  pos_cart_line_entity.h pos_cart_line_entity.cpp
  tender_entity.h tender_entity.cpp
  pos_order_entity.h pos_order_entity.cpp
  catalog_entities.h catalog_entities.cpp
  configuration_entities.h configuration_entities.cpp
  interrupted_sale.h
  pos_server_order.h
  till_session.h)
