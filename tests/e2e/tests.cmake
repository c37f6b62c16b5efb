# End-to-end scenarios: each tests/e2e/scenarios/<name>.py runs as
# e2e.<name>.en and e2e.<name>.ar through scripts/e2e.sh, against this
# build's own program (zarvo_desk and data/app.so) with its development
# back-end and network preload, under a real X server and the accessibility
# bus. A file whose name starts with "_" is no scenario.
#
# The scenarios need what the program needs to run, so `all` builds it.
add_custom_target(e2e_programs ALL)
add_dependencies(e2e_programs zarvo_desk app zarvo_dev_backend zarvo_dev_network zarvo_dev_card)

file(GLOB ZARVO_E2E_SCENARIOS CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/scenarios/*.py")
list(SORT ZARVO_E2E_SCENARIOS)
foreach(scenario IN LISTS ZARVO_E2E_SCENARIOS)
  get_filename_component(name "${scenario}" NAME_WE)
  if(name MATCHES "^_")
    continue()
  endif()
  foreach(lang IN ITEMS en ar)
    add_test(NAME e2e.${name}.${lang}
      COMMAND "${PROJECT_SOURCE_DIR}/scripts/e2e.sh" --build "${CMAKE_BINARY_DIR}" ${name} ${lang})
    # One scenario at a time in each language: each starts an X server, two
    # buses, a print server, the back-end and the program, all under its own
    # folder (display, bus and back-end ports, keyring, single-instance
    # socket), so an English and an Arabic run share nothing. A run mostly
    # waits on the program (under half a core on average), so it takes one
    # slot and test programs run beside the two chains; the chains are the
    # longest runs of the stage, so they start first (COST). Without Xvfb or
    # AT-SPI the script exits 77 (a skip), except under CI=true, where it
    # fails.
    set_tests_properties(e2e.${name}.${lang} PROPERTIES
      TIMEOUT 900
      SKIP_RETURN_CODE 77
      RESOURCE_LOCK zarvo_e2e_${lang}
      COST 100
      LABELS e2e)
  endforeach()
endforeach()
