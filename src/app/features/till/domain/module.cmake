zarvo_app_sources(
  receipt_data.h receipt_data.cpp
  receipt_assembly.h
  return_request.h
  credit_note_signer.h
  zatca_tlv_encoder.h zatca_tlv_encoder.cpp
  sale_session.h
  pos_order_repository_contract.h
  create_order_use_case.h
  order_entry.h order_entry.cpp
  till_routes.h
  refused_sale_cards.h
  zatca_refusal_message.h zatca_refusal_message.cpp)
