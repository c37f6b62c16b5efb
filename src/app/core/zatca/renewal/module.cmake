zarvo_app_sources(
  db_renewal_till.h db_renewal_till.cpp
  renewal_engine.h renewal_engine.cpp
  renewal_notices.h renewal_notices.cpp
  renewal_rules.h renewal_rules.cpp)
