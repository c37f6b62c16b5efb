zarvo_app_sources(
  employee_scanner_module.h employee_scanner_module.cpp
  domain/employee_scanner_routes.h
  domain/scan_entry.h domain/scan_entry.cpp
  domain/employee_scanner_repository.h
  data/scan_wire_models.h data/scan_wire_models.cpp
  data/scanner_remote_data_source.h data/scanner_remote_data_source.cpp
  data/employee_scanner_repository_impl.h data/employee_scanner_repository_impl.cpp
  application/employee_scanner_state.h application/employee_scanner_state.cpp
  application/employee_scanner_bloc.h application/employee_scanner_bloc.cpp
  view/scanner_desk_texts.h view/scanner_desk_texts.cpp
  view/widgets/scan_card_body.h view/widgets/scan_card_body.cpp
  view/widgets/scan_feed.h view/widgets/scan_feed.cpp
  view/widgets/scan_sheets.h view/widgets/scan_sheets.cpp
  view/employee_scanner_page.h view/employee_scanner_page.cpp)
