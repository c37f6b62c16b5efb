zarvo_app_sources(
  ubl_namespaces.h
  chain_position.h chain_position.cpp
  der.h der.cpp
  fiscal_snapshot.h fiscal_snapshot.cpp
  pem.h pem.cpp
  secure_identity_vault.h secure_identity_vault.cpp
  sha256.h sha256.cpp
  ubl_invoice_builder.h ubl_invoice_builder.cpp
  xml_document.h xml_document.cpp
  zatca_canonicalizer.h zatca_canonicalizer.cpp
  zatca_certificate.h zatca_certificate.cpp
  zatca_csr.h zatca_csr.cpp
  zatca_errors.h
  zatca_invoice_signer.h zatca_invoice_signer.cpp
  zatca_key_store.h zatca_key_store.cpp
  zatca_keys.h zatca_keys.cpp
  zatca_qr.h zatca_qr.cpp)

# The signer's base-point multiplication; nothing outside this folder sees it.
target_link_libraries(app PRIVATE PkgConfig::SECP256K1)
zarvo_app_sources(zatca_registrations.h zatca_registrations.cpp)
