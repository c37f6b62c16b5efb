zarvo_app_sources(
  clock_guard.h clock_guard.cpp
  compliance_probe_check.h compliance_probe_check.cpp
  egs_api.h egs_api.cpp
  egs_status.h egs_status.cpp
  egs_status_refresher.h egs_status_refresher.cpp
  egs_unit_store.h egs_unit_store.cpp
  onboarding_driver.h onboarding_driver.cpp
  onboarding_stage.h)
