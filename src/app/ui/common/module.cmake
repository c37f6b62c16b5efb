zarvo_app_sources(
  date_helpers.h date_helpers.cpp
  layout_helpers.h layout_helpers.cpp
  localized_text_model.h localized_text_model.cpp
  text_helpers.h text_helpers.cpp)
