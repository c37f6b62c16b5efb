zarvo_app_sources(
  till_module.h till_module.cpp
  till_shell_module.h till_shell_module.cpp)
