zarvo_app_sources(
  tickets_module.h tickets_module.cpp
  domain/tickets_routes.h
  domain/ticket_entities.h domain/ticket_entities.cpp
  domain/ticket_filter.h domain/ticket_filter.cpp
  domain/ticket_metadata.h domain/ticket_metadata.cpp
  domain/ticket_params.h domain/ticket_params.cpp
  domain/ticket_reducers.h domain/ticket_reducers.cpp
  domain/ticket_repository.h
  domain/tickets_landing.h
  domain/tickets_entry.h
  domain/create_ticket_opener.h
  domain/ticket_tasks.h
  domain/ticket_option_fetchers.h domain/ticket_option_fetchers.cpp
  data/ticket_models.h data/ticket_models.cpp
  data/tickets_data_source.h data/tickets_data_source.cpp
  application/ticket_chat_state.h
  application/ticket_chat_bloc.h application/ticket_chat_bloc.cpp
  view/ticket_list_view.h view/ticket_list_view.cpp
  view/chat_view.h view/chat_view.cpp
  view/chat_modal.h view/chat_modal.cpp
  view/ticket_opening_error.h view/ticket_opening_error.cpp
  view/tickets_page.h view/tickets_page.cpp
  view/tickets_sheet.h view/tickets_sheet.cpp
  view/create_ticket_form.h view/create_ticket_form.cpp
  view/ticket_filter_modal.h view/ticket_filter_modal.cpp
  view/ticket_detail_pane.h view/ticket_detail_pane.cpp
  view/ticket_edit_modal.h view/ticket_edit_modal.cpp
  view/ticket_tasks_tab.h view/ticket_tasks_tab.cpp)
