zarvo_app_sources(
  modal_route_watcher.h modal_route_watcher.cpp)
