zarvo_app_sources(
  receipt_data.h receipt_data.cpp
  return_request.h
  zatca_tlv_encoder.h zatca_tlv_encoder.cpp
  sale_session.h
  pos_order_repository_contract.h)
