# The development back-end's preview files live beside it; the back-end's
# library is made by a list read after this one.
cmake_language(DEFER CALL target_sources zarvo_dev_backend_lib PRIVATE
  "${CMAKE_SOURCE_DIR}/tests/support/backend/preview_media.h"
  "${CMAKE_SOURCE_DIR}/tests/support/backend/preview_media.cpp")

zarvo_add_test(ui.kit_pickers SOURCES kit_inputs/pickers_test.cpp kit_fixture.h)
zarvo_add_test(ui.kit_dialogs SOURCES kit_inputs/dialogs_test.cpp kit_fixture.h)
zarvo_add_test(ui.kit_code_stepper SOURCES kit_inputs/code_stepper_test.cpp kit_fixture.h)
zarvo_add_test(ui.kit_keypad_filters SOURCES kit_inputs/keypad_filters_test.cpp kit_fixture.h)
zarvo_add_test(ui.kit_upload_preview SOURCES kit_inputs/upload_preview_test.cpp kit_fixture.h
  LIBS zarvo_dev_backend_lib)
