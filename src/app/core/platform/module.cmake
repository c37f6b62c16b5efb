zarvo_app_sources(
  crash_reporting_client.h
  secure_storage.h
  updater.h
  single_instance.h
  window_manager.h
  push_messaging.h
  local_auth.h
  platform_plugins.h platform_plugins.cpp)
