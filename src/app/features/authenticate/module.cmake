zarvo_app_sources(
  authenticate_module.h authenticate_module.cpp
  application/auth_bloc.h application/auth_bloc.cpp
  application/auth_state.h application/auth_state.cpp
  data/auth_remote_data_source.h data/auth_remote_data_source.cpp
  data/auth_repository_impl.h data/auth_repository_impl.cpp
  data/sign_in_models.h data/sign_in_models.cpp
  domain/auth_entities.h domain/auth_entities.cpp
  domain/auth_repository.h
  domain/auth_use_cases.h)
