zarvo_app_sources(
  async.h json.h cancel_token.h subscription.h
  clock.h clock.cpp
  file_system_error.h file_system_error.cpp
  os_specification_helper.h os_specification_helper.cpp
  service_locator.h service_locator.cpp)
