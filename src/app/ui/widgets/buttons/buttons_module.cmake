zarvo_app_sources(
  app_button_styles.h app_button_styles.cpp
  app_buttons.h app_buttons.cpp
  app_menus.h app_menus.cpp
  app_toggles.h app_toggles.cpp)
