zarvo_app_sources(
  app_action_button.h app_action_button.cpp
  app_count_badge.h app_count_badge.cpp
  app_section_card.h app_section_card.cpp
  app_alert_popover.h app_alert_popover.cpp
  app_feedback_state.h app_feedback_state.cpp
  app_flash.h app_flash.cpp
  app_flash_message.h app_flash_message.cpp
  app_loaders.h app_loaders.cpp
  app_lottie.h app_lottie.cpp
  app_scroll_more_indicator.h app_scroll_more_indicator.cpp
  app_success_sheet.h app_success_sheet.cpp
  icon_helper.h icon_helper.cpp
  kit_animation.h kit_animation.cpp
  kit_label.h kit_label.cpp
  kit_tap_target.h kit_tap_target.cpp
  remote_icon.h remote_icon.cpp
  zarvo_banner.h zarvo_banner.cpp)
