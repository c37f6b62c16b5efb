zarvo_app_sources(till_entry.h)
