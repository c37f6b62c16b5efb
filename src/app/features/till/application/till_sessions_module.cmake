zarvo_app_sources(
  pos_session_gate_bloc.h pos_session_gate_bloc.cpp
  close_session_summary_refresh.h close_session_summary_refresh.cpp
  close_session_flow.h close_session_flow.cpp)
