zarvo_app_sources(
  logged_error.h logged_error.cpp
  redact.h redact.cpp
  logger.h logger.cpp
  dev_log.h dev_log.cpp
  app_bloc_observer.h app_bloc_observer.cpp
  error_tracking_manager.h error_tracking_manager.cpp
  sentry_rate_limiter.h sentry_rate_limiter.cpp
  invariant.h invariant.cpp)

# Development trace channels (DevLog) are compiled in only when asked for;
# every other build keeps them off whatever its environment says.
option(ZARVO_DEV_BUILD "Build with the development trace channels" OFF)
if(ZARVO_DEV_BUILD)
  target_compile_definitions(app PUBLIC ZARVO_DEV_BUILD)
endif()
