zarvo_app_sources(
  order_entity.h order_entity.cpp
  data/order_reader.h
  data/order_wire.h data/order_wire.cpp
  data/driver_order_wire.h data/driver_order_wire.cpp)
