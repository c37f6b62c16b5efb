zarvo_app_sources(
  lan_readiness.h lan_readiness.cpp
  lan_errors.h
  lan_async.h
  identity/lan_json.h identity/lan_json.cpp
  identity/node_role.h identity/node_role.cpp
  identity/identity_state.h identity/identity_state.cpp
  identity/node_identity.h identity/node_identity.cpp
  identity/lan_endpoint.h identity/lan_endpoint.cpp
  identity/expected_master.h identity/expected_master.cpp
  identity/pki_config.h identity/pki_config.cpp
  identity/link_status.h identity/link_status.cpp
  enrollment/trusted_roots.h enrollment/trusted_roots.cpp
  enrollment/rest_enrollment_api.h
  enrollment/enroll_nonce_store.h enrollment/enroll_nonce_store.cpp
  enrollment/enrolled_identity_store.h enrollment/enrolled_identity_store.cpp
  master/device_registry.h master/device_registry.cpp
  master/service_loop.h master/service_loop.cpp
  master/registry_poller.h master/registry_poller.cpp
  master/master_heartbeat.h master/master_heartbeat.cpp
  master/renewal_driver.h master/renewal_driver.cpp
  master/mdns_master_advertiser.h master/mdns_master_advertiser.cpp
  master/channel_socket.h master/channel_socket.cpp
  master/events_hub.h master/events_hub.cpp
  master/secure_server_socket_adapter.h master/secure_server_socket_adapter.cpp
  master/master_service.h master/master_service.cpp
  client/tls_link_session.h client/tls_link_session.cpp
  client/master_link.h client/master_link.cpp)
