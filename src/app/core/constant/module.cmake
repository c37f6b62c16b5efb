zarvo_app_sources(
  app_localizations.h app_localizations.cpp
  customer_whatsapp_message.h customer_whatsapp_message.cpp
  plural_rules.h plural_rules.cpp)
