zarvo_app_sources(text_form.h bloc_observer.h bloc_base.h handler_task.h guarded_by.h next_emission.h bloc.h bloc.cpp)
zarvo_app_sources(page_meta.h page_meta.cpp page_request.h page_request.cpp paged_async.h flows.h flows.cpp landing_feed.h run_use_case.h state_wait.h live_feed.h)
