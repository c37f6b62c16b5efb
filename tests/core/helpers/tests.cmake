zarvo_add_test(core.helpers SOURCES service_locator_test.cpp clock_test.cpp json_reader_test.cpp shared_rows_test.cpp)
zarvo_add_test(core.file_intake SOURCES file_intake_test.cpp)

# A process whose sleeps outlast its application.
add_executable(clock_exit_child "${CMAKE_CURRENT_LIST_DIR}/clock_exit_child.cpp")
target_link_libraries(clock_exit_child PRIVATE app)
set_target_properties(clock_exit_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
zarvo_add_test(core.clock_exit SOURCES clock_exit_test.cpp)
target_compile_definitions(test_core_clock_exit PRIVATE ZARVO_CLOCK_EXIT_CHILD="$<TARGET_FILE_NAME:clock_exit_child>")
add_dependencies(test_core_clock_exit clock_exit_child)
