zarvo_app_sources(
  api_response.h api_response.cpp
  async.h json.h cancel_token.h subscription.h ticket_frame_scope.h
  json_reader.h json_reader.cpp
  process_wide.h process_wide.cpp
  worker_pools.h worker_pools.cpp
  clock.h clock.cpp
  file_intake.h file_intake.cpp
  file_system_error.h file_system_error.cpp
  os_specification_helper.h os_specification_helper.cpp
  outside_text.h outside_text.cpp
  phone_key.h phone_key.cpp
  keypad_keys.h keypad_keys.cpp
  shared_rows.h
  service_locator.h service_locator.cpp)
