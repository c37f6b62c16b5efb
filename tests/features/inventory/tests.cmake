zarvo_add_test(inventory.wire SOURCES inventory_wire_test.cpp)
zarvo_add_test(inventory.holder SOURCES inventory_holder_test.cpp LIBS zarvo_dev_backend_lib)
zarvo_add_test(inventory.screens SOURCES inventory_screens_test.cpp ../../core/scanner/frames.cpp
  LIBS zarvo_dev_backend_lib PkgConfig::QRENCODE ZXing::ZXing)
zarvo_add_test(inventory.desk SOURCES inventory_desk_test.cpp LIBS zarvo_dev_backend_lib)
