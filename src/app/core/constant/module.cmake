zarvo_app_sources(
  app_localizations.h app_localizations.cpp
  customer_whatsapp_message.h customer_whatsapp_message.cpp
  plural_rules.h plural_rules.cpp)
zarvo_app_sources(order_status.h order_status.cpp shared_enums.h shared_enums.cpp)
