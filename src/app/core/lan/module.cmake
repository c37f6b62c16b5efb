zarvo_app_sources(
  lan_readiness.h)
