zarvo_app_sources(
  admin_module.h admin_module.cpp
  application/admin_session_bloc.h application/admin_session_bloc.cpp
  data/admin_access_repository_impl.h data/admin_access_repository_impl.cpp
  domain/admin_access.h
  domain/admin_gate.h
  domain/location_binding.h
  domain/rebind_wizard.h
  domain/settings_visibility.h domain/settings_visibility.cpp
  view/admin_access_guard.h view/admin_access_guard.cpp
  view/settings_page.h view/settings_page.cpp
  view/device_assignment_page.h view/device_assignment_page.cpp
  view/device_dialogs.h view/device_dialogs.cpp
  view/settings_dialogs.h view/settings_dialogs.cpp
  view/zatca_unit_view.h view/zatca_unit_view.cpp)
