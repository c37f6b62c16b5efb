zarvo_app_sources(
  return_composer.h return_composer.cpp
  return_submitter.h return_submitter.cpp
  pos_returns_repository.h
  return_store.h
  find_returnable_sale_use_case.h
  return_opener.h)
