zarvo_add_test(ui.page_scaffold SOURCES page_scaffold_test.cpp)
zarvo_add_test(ui.skeleton SOURCES skeleton_test.cpp)
zarvo_add_test(ui.modals SOURCES modal_test.cpp)
zarvo_add_test(ui.paged_list SOURCES paged_list_test.cpp)
