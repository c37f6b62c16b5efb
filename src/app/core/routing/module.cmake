zarvo_app_sources(
  app_redirect.h app_redirect.cpp
  app_route.h app_route.cpp
  app_router.h app_router.cpp
  in_memory_extra_codec.h in_memory_extra_codec.cpp
  modal_route_watcher.h modal_route_watcher.cpp
  page_factory.h
  route_table.h
  shell_attachments.h)
