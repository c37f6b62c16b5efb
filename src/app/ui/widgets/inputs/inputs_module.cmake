zarvo_app_sources(
  validators.h validators.cpp
  field_frame.h field_frame.cpp
  glyph_button.h glyph_button.cpp
  app_input.h app_input.cpp
  app_search_field.h app_search_field.cpp
  phone_number.h phone_number.cpp
  phone_field_view.h phone_field_view.cpp
  identifier_input_field.h identifier_input_field.cpp
  drop_down_custom.h drop_down_custom.cpp
  app_filter_dropdown.h
  floating_side_sheet.h floating_side_sheet.cpp
  app_edit_modal.h app_edit_modal.cpp
  app_otp_input.h app_otp_input.cpp
  otp_modal.h otp_modal.cpp
  quantity_stepper.h quantity_stepper.cpp
  app_keypad.h app_keypad.cpp
  amount_keypad.h amount_keypad.cpp
  app_payment_method_picker.h app_payment_method_picker.cpp
  app_upload_zone.h app_upload_zone.cpp)
