zarvo_add_test(scanner.arbiter SOURCES arbiter_test.cpp)
zarvo_add_test(scanner.wedge SOURCES wedge_test.cpp)
zarvo_add_test(scanner.decode SOURCES decode_test.cpp frames.h frames.cpp LIBS PkgConfig::QRENCODE ZXing::ZXing)
zarvo_add_test(scanner.camera_adapter SOURCES camera_adapter_test.cpp)
