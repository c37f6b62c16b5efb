zarvo_app_sources(returnable_sale.h returnable_sale.cpp)
