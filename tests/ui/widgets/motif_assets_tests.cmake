zarvo_add_test(ui.motif_assets SOURCES motif_assets_test.cpp kit_fixture.h)
