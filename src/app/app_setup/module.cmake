zarvo_app_sources(
  app.h app.cpp
  app_shortcuts.h app_shortcuts.cpp
  routed_page.h routed_page.cpp
  shell_holders.h shell_holders.cpp
  boot_report.h boot_report.cpp
  boot_steps.h boot_steps.cpp
  composition_root.h composition_root.cpp
  initialization_failed_app.h initialization_failed_app.cpp
  material_context.h material_context.cpp
  onscreen_keyboard_scale.h onscreen_keyboard_scale.cpp
  picture_sources.h picture_sources.cpp
  process_teardown.h process_teardown.cpp
  second_copy_app.h second_copy_app.cpp)
