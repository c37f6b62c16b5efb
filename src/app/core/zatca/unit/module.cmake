zarvo_app_sources(
  zatca_labels.h zatca_labels.cpp
  zatca_unit_cubit.h zatca_unit_cubit.cpp)
