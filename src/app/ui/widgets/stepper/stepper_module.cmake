zarvo_app_sources(app_stepper.h app_stepper.cpp)
