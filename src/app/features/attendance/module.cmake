zarvo_app_sources(
  attendance_module.h attendance_module.cpp
  domain/attendance_routes.h
  domain/attendance_history.h domain/attendance_history.cpp
  domain/attendance_entities.h domain/attendance_entities.cpp
  domain/attendance_repositories.h
  data/attendance_history_decoder.h data/attendance_history_decoder.cpp
  data/attendance_wire_models.h data/attendance_wire_models.cpp
  data/attendance_remote_data_sources.h data/attendance_remote_data_sources.cpp
  data/attendance_repositories_impl.h data/attendance_repositories_impl.cpp
  application/location_attendance_bloc.h application/location_attendance_bloc.cpp
  application/attendance_management_bloc.h application/attendance_management_bloc.cpp
  application/self_attendance_bloc.h application/self_attendance_bloc.cpp
  view/attendance_view_text.h view/attendance_view_text.cpp
  view/attendance_glyphs.h view/attendance_glyphs.cpp
  view/attendance_calendar_grid.h view/attendance_calendar_grid.cpp
  view/day_detail_panel.h view/day_detail_panel.cpp
  view/live_shift_block.h view/live_shift_block.cpp
  view/location_attendance_cards.h view/location_attendance_cards.cpp
  view/self_attendance_screen.h view/self_attendance_screen.cpp
  view/location_attendance_screen.h view/location_attendance_screen.cpp
  view/attendance_chat_corner.h view/attendance_chat_corner.cpp
  view/attendance_scroll_pager.h view/attendance_scroll_pager.cpp
  view/manager_monthly_summary_block.h view/manager_monthly_summary_block.cpp
  view/employee_management_entry.h view/employee_management_entry.cpp)
