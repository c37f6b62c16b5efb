zarvo_app_sources(change_entry.h customer_repository.h push_waker.h)
