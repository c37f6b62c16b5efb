# The tax authority's toolkit data (schemas, rules, samples) is read by the
# e-invoicing tests as an independent reference; they skip when it is absent.
set(_zatca_sdk_default "")
foreach(_candidate "${CMAKE_SOURCE_DIR}/../shared/zatca-sdk" "${CMAKE_SOURCE_DIR}/../../shared/zatca-sdk")
  if(NOT _zatca_sdk_default AND EXISTS "${_candidate}/README.md")
    get_filename_component(_zatca_sdk_default "${_candidate}" ABSOLUTE)
  endif()
endforeach()
set(ZARVO_ZATCA_SDK_DIR "${_zatca_sdk_default}" CACHE PATH "The e-invoicing toolkit data folder (zatca-sdk)")

add_library(zarvo_zatca_test_support STATIC
  "${CMAKE_CURRENT_LIST_DIR}/support/zatca_fixtures.h"
  "${CMAKE_CURRENT_LIST_DIR}/support/zatca_fixtures.cpp")
target_link_libraries(zarvo_zatca_test_support PUBLIC zarvo_test_support)
target_include_directories(zarvo_zatca_test_support PUBLIC "${CMAKE_CURRENT_LIST_DIR}/support")
zarvo_use_test_pch(zarvo_zatca_test_support)
target_compile_definitions(zarvo_zatca_test_support PRIVATE
  ZARVO_ZATCA_SDK_DIR="${ZARVO_ZATCA_SDK_DIR}"
  ZARVO_ZATCA_GOLDEN_DIR="tests/core/zatca/golden")

zarvo_add_test(einvoicing.fiscal SOURCES fiscal_snapshot_test.cpp LIBS zarvo_zatca_test_support)
zarvo_add_test(einvoicing.ubl SOURCES ubl_invoice_builder_test.cpp LIBS zarvo_zatca_test_support)
zarvo_add_test(einvoicing.conformance SOURCES conformance_test.cpp LIBS zarvo_zatca_test_support TIMEOUT 600)
zarvo_add_test(einvoicing.hash SOURCES canonicalizer_test.cpp LIBS zarvo_zatca_test_support)
zarvo_add_test(einvoicing.signature SOURCES signer_test.cpp LIBS zarvo_zatca_test_support)
zarvo_add_test(einvoicing.qr SOURCES qr_test.cpp LIBS zarvo_zatca_test_support PkgConfig::QRENCODE)
zarvo_add_test(einvoicing.keys SOURCES keys_test.cpp key_store_test.cpp csr_test.cpp LIBS zarvo_zatca_test_support)
zarvo_add_test(einvoicing.xml_reader SOURCES xml_document_test.cpp)

# Under CI=true a missing toolkit or Saxon fails the conformance checks: run
# them with each missing and expect the failure to say so.
zarvo_add_failing_test(einvoicing.conformance_requires_toolkit_under_ci TARGET test_einvoicing_conformance
  ARGS --gtest_filter=Conformance.SignedDocumentsAreValidUbl
  ENVIRONMENT "CI=true" "ZARVO_ZATCA_SDK_DIR=${CMAKE_BINARY_DIR}/no-such-toolkit"
  EXPECT "not on this machine; required when CI=true"
  TIMEOUT 300)
if(ZARVO_ZATCA_SDK_DIR)
  zarvo_add_failing_test(einvoicing.conformance_requires_saxon_under_ci TARGET test_einvoicing_conformance
    ARGS --gtest_filter=Conformance.NoFailedAssertFromTheAuthoritysOrEn16931Rules
    ENVIRONMENT "CI=true" "ZARVO_SAXON_JAR=${CMAKE_BINARY_DIR}/no-such-saxon.jar"
    EXPECT "Saxon-HE is not installed; required when CI=true"
    TIMEOUT 300)
endif()
