zarvo_add_test(ui.kit_pickers SOURCES kit_inputs/pickers_test.cpp kit_fixture.h)
zarvo_add_test(ui.kit_dialogs SOURCES kit_inputs/dialogs_test.cpp kit_fixture.h)
zarvo_add_test(ui.kit_code_stepper SOURCES kit_inputs/code_stepper_test.cpp kit_fixture.h)
zarvo_add_test(ui.kit_keypad_filters SOURCES kit_inputs/keypad_filters_test.cpp kit_fixture.h)
zarvo_add_test(ui.kit_upload_preview SOURCES kit_inputs/upload_preview_test.cpp kit_fixture.h
  LIBS zarvo_dev_backend_lib)
