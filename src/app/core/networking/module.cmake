zarvo_app_sources(
  auth_failure_stream.h auth_failure_stream.cpp
  session_context.h session_context.cpp
  base_url_resolver.h base_url_resolver.cpp
  http_types.h
  transport_error.h transport_error.cpp
  http_client_manager.h http_client_manager.cpp
  http_rest_client.h http_rest_client.cpp
  api_routes.h api_routes.cpp
  http_delegate.h http_delegate.cpp
  remote_options_fetcher.h remote_options_fetcher.cpp
  http_document_fetcher.h http_document_fetcher.cpp)
zarvo_app_sources(transport_registrations.h transport_registrations.cpp)
