zarvo_app_sources(
  invoice_status.h invoice_status.cpp
  zatca_sale_signer.h zatca_sale_signer.cpp)
