zarvo_app_sources(
  printing_module.h printing_module.cpp
  domain/paper.h domain/paper.cpp
  domain/printer_config.h domain/printer_config.cpp
  domain/printer_config_datasource.h domain/printer_config_datasource.cpp
  domain/thermal_printer_service_contract.h
  domain/print_outcome.h
  domain/on_site_path.h
  domain/order_ticket.h domain/order_ticket.cpp
  domain/ready_slip_print.h domain/ready_slip_print.cpp
  data/printer_config_preferences.h data/printer_config_preferences.cpp
  data/time_limit.h
  data/thermal_printer_service_impl.h data/thermal_printer_service_impl.cpp)
zarvo_app_sources(
  application/printer_config_cubit.h application/printer_config_cubit.cpp
  view/printing_glyphs.h view/printing_glyphs.cpp
  view/printer_picker_dialog.h view/printer_picker_dialog.cpp
  view/print_action_button.h view/print_action_button.cpp
  view/thermal_print_service.h view/thermal_print_service.cpp
  view/order_documents.h view/order_documents.cpp
  view/orders_printing_service.h view/orders_printing_service.cpp
  view/printer_edit_form.h view/printer_edit_form.cpp
  view/printer_config_modal.h view/printer_config_modal.cpp)
