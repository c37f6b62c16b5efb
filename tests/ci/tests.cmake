# The sanitizer build's own proof: a program with planted faults
# (planted_faults_test.cpp), each of whose tests must end in the sanitizer's
# report. Only in a sanitizer build, where CI runs every test; elsewhere the
# faults would pass unseen.
if(ZARVO_SANITIZE)
  add_executable(test_ci_planted_faults "${CMAKE_CURRENT_LIST_DIR}/planted_faults_test.cpp")
  target_link_libraries(test_ci_planted_faults PRIVATE zarvo_test_support)
  zarvo_use_test_pch(test_ci_planted_faults)
  set_target_properties(test_ci_planted_faults PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  set(planted)
  if(ZARVO_SANITIZE MATCHES "address")
    list(APPEND planted
      # UndefinedBehaviorSanitizer's check of the object's type, when it is
      # built too, sees the freed label before AddressSanitizer does.
      "use_after_free|AWidgetReadAfterItsParentDeletedIt|ERROR: AddressSanitizer: heap-use-after-free|runtime error: member call on address 0x[0-9a-f]+ which does not point to an object of type 'QLabel'"
      # Leak checking is CI's setting (scripts/sanitizer_env.sh); a local
      # run with ZARVO_LEAK_CHECK=0 fails this one.
      "leak|AnObjectNothingFrees|ERROR: LeakSanitizer: detected memory leaks")
  endif()
  if(ZARVO_SANITIZE MATCHES "undefined")
    list(APPEND planted "signed_overflow|ASignedOverflow|runtime error: signed integer overflow")
  endif()
  foreach(entry IN LISTS planted)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 what)
    list(GET fields 1 test)
    list(SUBLIST fields 2 -1 report)
    list(JOIN report "|" report)
    zarvo_add_failing_test(ci.sanitizers_fail_a_planted_${what} TARGET test_ci_planted_faults
      ARGS --gtest_filter=PlantedFault.${test}
      EXPECT "${report}" SANITIZER_REPORT TIMEOUT 60)
  endforeach()
endif()
