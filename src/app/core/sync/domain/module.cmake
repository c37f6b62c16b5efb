zarvo_app_sources(change_entry.h customer_repository.h draft_cleanup.h push_waker.h)
