zarvo_app_sources(result.h result_of.h use_case.h)
