zarvo_app_sources(
  app_localizations.h app_localizations.cpp
  customer_whatsapp_message.h customer_whatsapp_message.cpp
  failure_strings.h failure_strings.cpp
  plural_rules.h plural_rules.cpp)
