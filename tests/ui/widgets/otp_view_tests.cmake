zarvo_add_test(ui.otp_keeps_code_in_view SOURCES kit_inputs/otp_view_test.cpp kit_fixture.h)
