zarvo_app_sources(
  authenticate_module.h authenticate_module.cpp
  domain/authenticate_routes.h
  application/auth_bloc.h application/auth_bloc.cpp
  application/auth_state.h application/auth_state.cpp
  data/auth_remote_data_source.h data/auth_remote_data_source.cpp
  data/auth_repository_impl.h data/auth_repository_impl.cpp
  data/sign_in_models.h data/sign_in_models.cpp
  domain/auth_entities.h domain/auth_entities.cpp
  domain/auth_repository.h
  domain/auth_use_cases.h
  domain/sign_out_prompt.h
  view/logout_confirm_modal.h view/logout_confirm_modal.cpp
  view/splash_view.h view/splash_view.cpp
  view/auth_chrome.h view/auth_chrome.cpp
  view/login_banner.h view/login_banner.cpp
  view/login_form_controller.h view/login_form_controller.cpp
  view/login_screen.h view/login_screen.cpp
  view/mode_choice_page.h view/mode_choice_page.cpp
  view/password_reset_flow.h view/password_reset_flow.cpp
  view/auth_flow_progress_gate.h view/auth_flow_progress_gate.cpp
  view/slide_fade_auth_transition.h view/slide_fade_auth_transition.cpp)
