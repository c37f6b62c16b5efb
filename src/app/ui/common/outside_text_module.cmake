zarvo_app_sources(outside_text.h outside_text.cpp)
