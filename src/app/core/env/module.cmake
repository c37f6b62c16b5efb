zarvo_app_sources(env.h env.cpp)
