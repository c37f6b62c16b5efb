zarvo_app_sources(
  audio_player.h
  haptics.h
  crash_reporting_client.h
  secure_storage.h
  updater.h
  single_instance.h
  window_manager.h
  push_messaging.h
  local_auth.h
  platform_plugins.h platform_plugins.cpp
  private_files.h private_files.cpp)

# The plug-in interfaces alone, as the host program sees them: it registers
# implementations and may include nothing else of the application. Links in
# a folder of their own, so nothing else of src/app is on the host's path.
set(ZARVO_PLATFORM_INTERFACE_HEADERS
  audio_player.h crash_reporting_client.h platform_plugins.h printing.h secure_storage.h single_instance.h updater.h
  window_manager.h)
set(ZARVO_PLATFORM_INTERFACE_DIR "${CMAKE_BINARY_DIR}/platform_interface")
file(MAKE_DIRECTORY "${ZARVO_PLATFORM_INTERFACE_DIR}/core/platform")
foreach(header IN LISTS ZARVO_PLATFORM_INTERFACE_HEADERS)
  file(CREATE_LINK "${CMAKE_CURRENT_LIST_DIR}/${header}"
    "${ZARVO_PLATFORM_INTERFACE_DIR}/core/platform/${header}" COPY_ON_ERROR SYMBOLIC)
endforeach()
add_library(zarvo_platform_interface INTERFACE)
target_include_directories(zarvo_platform_interface INTERFACE "${ZARVO_PLATFORM_INTERFACE_DIR}")
target_link_libraries(zarvo_platform_interface INTERFACE Qt6::Core Qt6::Gui QCoro6::Core)
