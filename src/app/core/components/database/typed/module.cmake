zarvo_app_sources(
  batch.h
  database.h database.cpp
  migrator.h migrator.cpp
  sql_executor.h sql_executor.cpp
  table.h value_forms.cpp
  table_info.h table_info.cpp
  transaction.h transaction.cpp
  value.h
  watched_query.h watched_query.cpp
  watch_feed.h)
