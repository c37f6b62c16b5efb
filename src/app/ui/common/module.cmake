zarvo_app_sources(
  argument_error.h
  state_error.h
  date_helpers.h date_helpers.cpp
  file_intake.h file_intake.cpp
  localized_text_model.h localized_text_model.cpp
  text_helpers.h text_helpers.cpp)
