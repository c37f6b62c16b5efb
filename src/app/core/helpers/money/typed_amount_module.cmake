zarvo_app_sources(typed_amount.h typed_amount.cpp)
