zarvo_app_sources(
  argument_error.h
  bilingual_text.h
  failure.h failure.cpp
  failure_strings.h failure_strings.cpp
  rest_client_exception.h rest_client_exception.cpp
  state_error.h)
