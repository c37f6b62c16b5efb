zarvo_app_sources(text_form.h bloc_observer.h bloc.h bloc.cpp)
