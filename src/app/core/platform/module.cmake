zarvo_app_sources(
  audio_player.h
  haptics.h
  crash_reporting_client.h
  secure_storage.h
  updater.h
  single_instance.h
  window_manager.h
  platform_plugins.h platform_plugins.cpp)
