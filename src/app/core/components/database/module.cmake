zarvo_app_sources(instance_lock.h instance_lock.cpp)
