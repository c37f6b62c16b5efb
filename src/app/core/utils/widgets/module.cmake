zarvo_app_sources(
  app_action_button.h app_action_button.cpp
  app_flash_message.h app_flash_message.cpp)
