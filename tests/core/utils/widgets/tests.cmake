zarvo_add_test(ui.flash SOURCES app_flash_test.cpp kit_fixture.h)
