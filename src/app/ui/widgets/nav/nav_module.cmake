zarvo_app_sources(app_bottom_bar.h app_bottom_bar.cpp)
