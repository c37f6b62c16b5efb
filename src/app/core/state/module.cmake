zarvo_app_sources(text_form.h bloc_observer.h bloc_base.h handler_task.h bloc.h bloc.cpp paged_async.h)
