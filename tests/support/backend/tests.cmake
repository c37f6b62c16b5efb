# The development back-end, as a library for tests, benchmarks and the
# zarvo_dev_backend tool. It stands alone: tooling, not product.
add_library(zarvo_dev_backend_lib STATIC
  ${CMAKE_CURRENT_LIST_DIR}/test_ca.h ${CMAKE_CURRENT_LIST_DIR}/test_ca.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backend_store.h ${CMAKE_CURRENT_LIST_DIR}/backend_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_backend.h ${CMAKE_CURRENT_LIST_DIR}/dev_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dev_commands.h ${CMAKE_CURRENT_LIST_DIR}/dev_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/einvoicing_ca.h ${CMAKE_CURRENT_LIST_DIR}/einvoicing_ca.cpp
  ${CMAKE_CURRENT_LIST_DIR}/einvoicing_units.h ${CMAKE_CURRENT_LIST_DIR}/einvoicing_units.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paged_items.h ${CMAKE_CURRENT_LIST_DIR}/paged_items.cpp
  ${CMAKE_CURRENT_LIST_DIR}/location_orders.h ${CMAKE_CURRENT_LIST_DIR}/location_orders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/orders_desk.h ${CMAKE_CURRENT_LIST_DIR}/orders_desk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/driver_desk.h ${CMAKE_CURRENT_LIST_DIR}/driver_desk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/attendance_desk.h ${CMAKE_CURRENT_LIST_DIR}/attendance_desk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form_parts.h ${CMAKE_CURRENT_LIST_DIR}/form_parts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notifications_desk.h ${CMAKE_CURRENT_LIST_DIR}/notifications_desk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tasks_desk.h ${CMAKE_CURRENT_LIST_DIR}/tasks_desk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tickets_desk.h ${CMAKE_CURRENT_LIST_DIR}/tickets_desk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scan_desk.h ${CMAKE_CURRENT_LIST_DIR}/scan_desk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pos_sync_backend.h ${CMAKE_CURRENT_LIST_DIR}/pos_sync_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ean13.h
  ${CMAKE_CURRENT_LIST_DIR}/pos_returns_desk.h ${CMAKE_CURRENT_LIST_DIR}/pos_returns_desk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session_accounts.h ${CMAKE_CURRENT_LIST_DIR}/session_accounts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session_locations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/version_reports.h ${CMAKE_CURRENT_LIST_DIR}/version_reports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_sntp_server.h ${CMAKE_CURRENT_LIST_DIR}/fake_sntp_server.cpp
  ${CMAKE_CURRENT_LIST_DIR}/realtime_server.h ${CMAKE_CURRENT_LIST_DIR}/realtime_server.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filter_options.h ${CMAKE_CURRENT_LIST_DIR}/filter_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stock_list.h ${CMAKE_CURRENT_LIST_DIR}/stock_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/till_sessions.h ${CMAKE_CURRENT_LIST_DIR}/till_sessions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/print_media.h ${CMAKE_CURRENT_LIST_DIR}/print_media.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_media.h ${CMAKE_CURRENT_LIST_DIR}/preview_media.cpp)
target_include_directories(zarvo_dev_backend_lib PUBLIC "${CMAKE_CURRENT_LIST_DIR}")
target_link_libraries(zarvo_dev_backend_lib PUBLIC Qt6::Core Qt6::Network nlohmann_json::nlohmann_json
  OpenSSL::SSL OpenSSL::Crypto SQLite::SQLite3 LibXml2::LibXml2)
target_include_directories(zarvo_dev_backend_lib PRIVATE "${ZARVO_PCH_DIR}")
target_precompile_headers(zarvo_dev_backend_lib PRIVATE "${ZARVO_PCH_CORE_HEADER}")
# In unity batches like the library: its sources keep their file-local names
# apart, so any of them can share a batch. Batches of at most 8: its sources
# sit in one folder, and the build's batch size would make one or two large
# batches. Its target comes after the library's in the build, so in a build
# from nothing its compiles start last: as one batch of 32 in CI's shipped
# build it was the last minute of that build, on one core alone.
zarvo_unity(zarvo_dev_backend_lib)
zarvo_unity_groups(zarvo_dev_backend_lib "${CMAKE_CURRENT_LIST_DIR}" BATCH_SIZE 8)
