zarvo_app_sources(
  connectivity.h connectivity.cpp
  item_pictures.h item_pictures.cpp
  location_function_type_refresher.h location_function_type_refresher.cpp
  pos_order_repository.h
  pos_sync_session_gate.h pos_sync_session_gate.cpp
  sync_registration.h sync_registration.cpp
  data_sources/sync_remote_data_source.h data_sources/sync_remote_data_source.cpp
  dtos/catalog_dtos.h dtos/catalog_dtos.cpp
  dtos/customer_dto.h dtos/customer_dto.cpp
  dtos/order_dto.h dtos/order_dto.cpp
  dtos/pos_session_dto.h dtos/pos_session_dto.cpp
  dtos/remote_upsert.h
  dtos/wire_decoding.h dtos/wire_decoding.cpp
  engine/bootstrap_engine.h engine/bootstrap_engine.cpp
  engine/id_reconciler.h engine/id_reconciler.cpp
  engine/local_id_generator.h engine/local_id_generator.cpp
  engine/payload_builder.h engine/payload_builder.cpp
  engine/pull_engine.h engine/pull_engine.cpp
  engine/push_engine.h engine/push_engine.cpp
  engine/sync_engine.h engine/sync_engine.cpp
  repositories/sync_customer_repository.h repositories/sync_customer_repository.cpp
  repositories/sync_pos_order_repository.h repositories/sync_pos_order_repository.cpp)
