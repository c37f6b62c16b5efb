zarvo_app_sources(
  one_shot_signal.h
  flash_presenter.h
  utc_time_helper.h utc_time_helper.cpp
  trusted_time_service.h trusted_time_service.cpp
  launch_update_helper.h launch_update_helper.cpp)
