zarvo_app_sources(
  return_texts.h return_texts.cpp
  return_flow.h return_flow.cpp
  credit_note_details.h credit_note_details.cpp)
