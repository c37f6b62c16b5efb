zarvo_app_sources(
  lan_trust_module.h lan_trust_module.cpp
  application/lan_node_state.h application/lan_node_state.cpp
  application/lan_node_cubit.h application/lan_node_cubit.cpp)
zarvo_app_sources(
  application/lan_certificate_cubit.h application/lan_certificate_cubit.cpp
  domain/lan_enrolment_indicator.h
  view/lan_enrolment_progress.h view/lan_enrolment_progress.cpp)
