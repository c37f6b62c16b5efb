zarvo_app_sources(
  app_calendar_day_state.h app_calendar_day_state.cpp
  month_grid.h month_grid.cpp
  app_month_calendar.h app_month_calendar.cpp
  app_date_picker_dialog.h app_date_picker_dialog.cpp
  app_time_picker_dialog.h app_time_picker_dialog.cpp)
