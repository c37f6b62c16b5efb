# The home's session holders are the gallery's demo sessions (a real holder
# over an in-memory database), one source for both.
zarvo_add_benchmark(landing SOURCES landing_bench.cpp ../../../tools/screenshots/demo_session.cpp
  INCLUDES ../../../tools/screenshots)
