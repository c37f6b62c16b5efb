zarvo_app_sources(failure.h failure.cpp)
