zarvo_add_test(ui.modal_flows SOURCES modal_flows_test.cpp)
zarvo_add_test(ui.persistent_sheet SOURCES persistent_sheet_test.cpp)
zarvo_add_test(ui.keyboard_controls SOURCES keyboard_controls_test.cpp)
zarvo_add_test(ui.pull_to_refresh SOURCES pull_to_refresh_test.cpp)
