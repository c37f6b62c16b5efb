zarvo_app_sources(
  bar_style.h bar_style.cpp
  app_bar_services.h app_bar_services.cpp
  app_bars.h app_bars.cpp
  wrap_layout.h wrap_layout.cpp)
