zarvo_app_sources(
  one_shot_signal.h
  document_fetcher.h
  flash_presenter.h flash_presenter.cpp
  notification_push_entries.h
  utc_time_helper.h utc_time_helper.cpp
  trusted_time_service.h trusted_time_service.cpp
  launch_update_helper.h launch_update_helper.cpp
  push_notification_service.h push_notification_service.cpp
  biometric_service.h biometric_service.cpp
  camera_availability_service.h camera_availability_service.cpp
  app_lifecycle.h app_lifecycle.cpp
  connectivity_state.h connectivity_state.cpp)
zarvo_app_sources(audio_player_singleton_notification.h audio_player_singleton_notification.cpp)
zarvo_app_sources(printable_pdf.h printable_pdf.cpp)
