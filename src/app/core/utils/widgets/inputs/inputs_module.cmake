zarvo_app_sources(
  app_otp_input.h app_otp_input.cpp
  otp_modal.h otp_modal.cpp
  quantity_stepper.h quantity_stepper.cpp
  app_keypad.h app_keypad.cpp
  app_payment_method_picker.h app_payment_method_picker.cpp
  app_upload_zone.h app_upload_zone.cpp)
