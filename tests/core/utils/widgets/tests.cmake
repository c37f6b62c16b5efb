zarvo_add_test(ui.flash SOURCES app_flash_test.cpp kit_fixture.h)
zarvo_add_test(ui.lottie SOURCES app_lottie_test.cpp kit_fixture.h lottie_fixture.h)
zarvo_add_test(ui.feedback SOURCES feedback_test.cpp kit_fixture.h)
zarvo_add_test(ui.loaders SOURCES loaders_test.cpp kit_fixture.h)
