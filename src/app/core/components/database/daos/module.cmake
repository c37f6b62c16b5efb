zarvo_app_sources(
  catalog_dao.h catalog_dao.cpp
  dao.h dao.cpp
  dao_sql.h dao_sql.cpp
  function_types_dao.h function_types_dao.cpp
  item_function_features.h item_function_features.cpp
  location_dao.h location_dao.cpp
  orders_dao.h orders_dao.cpp
  returns_dao.h returns_dao.cpp
  session_dao.h session_dao.cpp
  sync_dao.h sync_dao.cpp
  unsent_signed_sales.h unsent_signed_sales.cpp
  tenant_dao.h tenant_dao.cpp
  user_dao.h user_dao.cpp)
