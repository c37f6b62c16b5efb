zarvo_app_sources(
  notifications_module.h notifications_module.cpp
  domain/notifications_routes.h
  domain/notification_entities.h domain/notification_entities.cpp
  domain/notifications_repository.h
  domain/notification_use_cases.h
  domain/notification_openers.h
  domain/notification_presentation.h domain/notification_presentation.cpp
  data/notification_models.h data/notification_models.cpp
  data/notification_data_source.h data/notification_data_source.cpp
  data/notifications_repository_impl.h data/notifications_repository_impl.cpp
  application/notification_operations_bloc.h application/notification_operations_bloc.cpp
  application/notifications_stream_bloc.h application/notifications_stream_bloc.cpp
  application/upload_notification_handler_bloc.h application/upload_notification_handler_bloc.cpp
  application/notifications_realtime_receiver.h application/notifications_realtime_receiver.cpp
  view/notification_views.h view/notification_views.cpp
  view/notification_view_parts.h view/notification_view_parts.cpp
  view/selection_notification_modal.h view/selection_notification_modal.cpp
  view/upload_files_notification_modal.h view/upload_files_notification_modal.cpp
  view/notifications_push_entries.h view/notifications_push_entries.cpp)
