zarvo_app_sources(
  bilingual_text.h
  failure.h failure.cpp
  failure_strings.h failure_strings.cpp
  rest_client_exception.h rest_client_exception.cpp)
