zarvo_app_sources(result.h use_case.h)
