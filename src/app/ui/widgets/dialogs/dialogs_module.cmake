zarvo_app_sources(
  kit_dialog_parts.h kit_dialog_parts.cpp)
zarvo_app_sources(
  app_confirm_modal.h app_confirm_modal.cpp
  app_update_prompt.h app_update_prompt.cpp
  app_file_preview.h app_file_preview.cpp
  progress_dialog/progress_dialog.h progress_dialog/progress_dialog.cpp)
