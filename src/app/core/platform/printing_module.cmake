zarvo_app_sources(printing.h printing.cpp)
