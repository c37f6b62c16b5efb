zarvo_app_sources(
  zatca_renewal_layer.h zatca_renewal_layer.cpp
  text_scale_layer.h text_scale_layer.cpp)
