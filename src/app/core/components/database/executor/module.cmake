zarvo_app_sources(
  background_executor.h background_executor.cpp
  completion.h
  database_errors.h
  database_worker.h database_worker.cpp
  running_body.h running_body.cpp
  sql_value.h sql_value.cpp
  sqlite_connection.h sqlite_connection.cpp)
