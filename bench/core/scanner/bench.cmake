zarvo_add_benchmark(scanner SOURCES scanner_bench.cpp
  ../../../tests/core/scanner/frames.h ../../../tests/core/scanner/frames.cpp
  LIBS PkgConfig::QRENCODE ZXing::ZXing INCLUDES ../../../tests/core/scanner)
