add_library(zarvo_einvoicing_unit_support STATIC
  "${CMAKE_CURRENT_LIST_DIR}/unit_fixture.h"
  "${CMAKE_CURRENT_LIST_DIR}/unit_fixture.cpp")
target_link_libraries(zarvo_einvoicing_unit_support PUBLIC zarvo_zatca_test_support zarvo_dev_backend_lib zarvo_host_core)
target_include_directories(zarvo_einvoicing_unit_support PUBLIC "${CMAKE_CURRENT_LIST_DIR}")
zarvo_use_test_pch(zarvo_einvoicing_unit_support)

zarvo_add_test(einvoicing.ledger SOURCES chain_ledger_test.cpp LIBS zarvo_einvoicing_unit_support)
zarvo_add_test(einvoicing.signer SOURCES sale_signer_test.cpp LIBS zarvo_einvoicing_unit_support TIMEOUT 900)
zarvo_add_test(einvoicing.status SOURCES invoice_status_test.cpp egs_status_test.cpp renewal_rules_test.cpp
  LIBS zarvo_einvoicing_unit_support)
zarvo_add_test(einvoicing.onboarding SOURCES onboarding_test.cpp online_fixture.h LIBS zarvo_einvoicing_unit_support)
zarvo_add_test(einvoicing.renewal SOURCES renewal_engine_test.cpp db_renewal_till_test.cpp renewal_till_double.h online_fixture.h
  LIBS zarvo_einvoicing_unit_support)
zarvo_add_test(einvoicing.refresher SOURCES refresher_test.cpp renewal_till_double.h online_fixture.h
  LIBS zarvo_einvoicing_unit_support)

# A till process for the crash tests to kill.
add_executable(einvoicing_crash_child "${CMAKE_CURRENT_LIST_DIR}/crash_child.cpp")
target_link_libraries(einvoicing_crash_child PRIVATE app zarvo_host_core)
set_target_properties(einvoicing_crash_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
zarvo_add_test(einvoicing.crash SOURCES crash_test.cpp LIBS zarvo_einvoicing_unit_support)
target_compile_definitions(test_einvoicing_crash PRIVATE ZARVO_CRASH_CHILD="$<TARGET_FILE_NAME:einvoicing_crash_child>")
add_dependencies(test_einvoicing_crash einvoicing_crash_child)

# Under CI=true a run whose documents must pass the authority's checks fails
# when the toolkit data or Saxon is missing: run one with each missing and
# expect the failure to say so.
zarvo_add_failing_test(einvoicing.sequence_requires_toolkit_under_ci TARGET test_einvoicing_signer
  ARGS --gtest_filter=SaleSignerTest.EveryDocumentOfARunPassesTheAuthoritysChecks
  ENVIRONMENT "CI=true" "ZARVO_ZATCA_SDK_DIR=${CMAKE_BINARY_DIR}/no-such-toolkit"
  EXPECT "zatca-sdk\\) is not on this machine; required when CI=true \\(sequence signer-run\\)"
  TIMEOUT 300)
# (Saxon is looked for only once the toolkit is found: without the toolkit
# the run stops on the toolkit first, as the test above expects.)
if(ZARVO_ZATCA_SDK_DIR)
  zarvo_add_failing_test(einvoicing.sequence_requires_saxon_under_ci TARGET test_einvoicing_signer
    ARGS --gtest_filter=SaleSignerTest.EveryDocumentOfARunPassesTheAuthoritysChecks
    ENVIRONMENT "CI=true" "ZARVO_SAXON_JAR=${CMAKE_BINARY_DIR}/no-such-saxon.jar"
    EXPECT "Saxon-HE is not installed; required when CI=true \\(sequence signer-run\\)"
    TIMEOUT 300)
endif()
zarvo_add_test(einvoicing.labels SOURCES labels_test.cpp)
zarvo_add_test(einvoicing.unit_holder SOURCES unit_holder_test.cpp online_fixture.h LIBS zarvo_einvoicing_unit_support)
