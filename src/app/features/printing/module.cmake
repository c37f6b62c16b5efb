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
