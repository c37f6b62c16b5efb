zarvo_app_sources(
  realtime_receivers.h
  web_socket_notification_service.h web_socket_notification_service.cpp
  web_socket_manager.h web_socket_manager.cpp)
