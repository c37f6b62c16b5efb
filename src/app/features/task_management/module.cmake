set(_zarvo_tasks_sources
  tasks_module.h tasks_module.cpp
  domain/task_routes.h
  domain/entities/task_entity.h domain/entities/task_entity.cpp
  domain/entities/task_urgency.h domain/entities/task_urgency.cpp
  domain/tasks_repository.h domain/tasks_entry.h domain/create_task_modal.h
  domain/embedded_task_details.h
  data/task_wire.h data/task_wire.cpp
  data/remote_tasks_source.h data/remote_tasks_source.cpp
  data/tasks_repository_impl.h data/tasks_repository_impl.cpp
  application/tasks_state.h application/tasks_events.h
  application/tasks_bloc.h application/tasks_bloc.cpp
  application/tasks_realtime_relay.h application/tasks_realtime_relay.cpp
  view/task_view_texts.h view/task_view_texts.cpp
  view/task_glyphs.h view/task_glyphs.cpp
  view/task_card.h view/task_card.cpp
  view/tasks_view.h view/tasks_view.cpp
  view/task_filter_modal.h view/task_filter_modal.cpp
  view/task_status_actions.h view/task_status_actions.cpp
  view/task_comments.h view/task_comments.cpp
  view/task_details_page.h view/task_details_page.cpp
  view/tasks_page.h view/tasks_page.cpp
  view/create_task_form.h view/create_task_form.cpp)
zarvo_app_sources(${_zarvo_tasks_sources})
