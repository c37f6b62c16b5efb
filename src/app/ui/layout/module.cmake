zarvo_app_sources(
  app_colors.h app_colors.cpp
  app_density.h app_density.cpp
  app_fonts.h app_fonts.cpp
  app_surfaces.h app_surfaces.cpp
  app_tokens.h app_tokens.cpp
  color_scheme.h color_scheme.cpp
  hct.h hct.cpp
  insets.h
  mirroring.h mirroring.cpp
  onscreen_keyboard_config.h onscreen_keyboard_config.cpp
  page_color_scope.h page_color_scope.cpp
  responsive_widgets.h responsive_widgets.cpp
  scopes.h scopes.cpp
  settings_controls.h settings_controls.cpp
  text_theme.h text_theme.cpp
  theme_color.h theme_color.cpp
  theme_builder.h theme_builder.cpp
  theme_data.h
  wcag_contrast.h wcag_contrast.cpp
  window_size.h window_size.cpp
  device_type_detector.h device_type_detector.cpp
  dynamic_theme.h dynamic_theme.cpp
  screen_scale.h)
