zarvo_app_sources(
  admin_module.h admin_module.cpp
  domain/admin_routes.h
  application/admin_session_bloc.h application/admin_session_bloc.cpp
  data/admin_access_repository_impl.h data/admin_access_repository_impl.cpp
  domain/admin_access.h
  domain/admin_gate.h
  domain/device_binding_repository.h
  domain/location_binding_bloc.h domain/location_binding_bloc.cpp
  domain/location_rebind_wizard.h
  domain/printer_config_modal.h
  domain/settings_visibility.h domain/settings_visibility.cpp
  domain/settings_modals.h
  view/settings_modal_openers.h view/settings_modal_openers.cpp
  view/admin_access_guard.h view/admin_access_guard.cpp
  view/settings_page.h view/settings_page.cpp
  view/device_assignment_page.h view/device_assignment_page.cpp
  view/device_dialogs.h view/device_dialogs.cpp
  view/device_name_field.h view/device_name_field.cpp
  view/settings_glyphs.h
  view/unavailable_seams.h view/unavailable_seams.cpp
  view/settings_dialogs.h view/settings_dialogs.cpp
  view/zatca_unit_view.h view/zatca_unit_view.cpp)
