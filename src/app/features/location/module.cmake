zarvo_app_sources(
  location_module.h location_module.cpp
  location_outbox_module.h location_outbox_module.cpp
  location_till_module.h location_till_module.cpp
  domain/open_till_session.h
  domain/location_routes.h
  application/location_binding_holder.h application/location_binding_holder.cpp
  application/location_binding_state.h application/location_binding_state.cpp
  data/location_models.h data/location_models.cpp
  data/location_remote_data_source.h data/location_remote_data_source.cpp
  data/location_repository_impl.h data/location_repository_impl.cpp
  domain/location_entities.h domain/location_entities.cpp
  domain/location_repository.h
  view/setup_flow.h view/setup_flow.cpp
  view/setup_page.h view/setup_page.cpp)
