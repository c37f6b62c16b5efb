zarvo_app_sources(
  submit_return_use_case.h submit_return_use_case.cpp
  pos_return_state.h pos_return_state.cpp
  pos_return_event.h pos_return_event.cpp
  pos_return_bloc.h pos_return_bloc.cpp)
