zarvo_app_sources(
  context_extension.h context_extension.cpp
  locale_script.h locale_script.cpp
  snack_bar_message.h snack_bar_message.cpp)
