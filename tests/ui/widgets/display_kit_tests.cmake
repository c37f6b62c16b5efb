zarvo_add_test(ui.split_sheet SOURCES split_sheet_test.cpp kit_fixture.h)
zarvo_add_test(ui.tiles SOURCES tiles_test.cpp kit_fixture.h)
zarvo_add_test(ui.kit_motion SOURCES kit_motion_test.cpp kit_fixture.h)
