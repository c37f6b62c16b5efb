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
  view/self_attendance_screen.h view/self_attendance_screen.cpp
  view/location_attendance_screen.h view/location_attendance_screen.cpp
  view/employee_management_entry.h view/employee_management_entry.cpp)
# Compiled each on its own, outside the library's unity batches: several
# keep helpers of the same name in their unnamed namespaces.
file(GLOB_RECURSE ZARVO_ATTENDANCE_SOURCES "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
set_source_files_properties(${ZARVO_ATTENDANCE_SOURCES} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
