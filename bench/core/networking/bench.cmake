# Programs of their own: each leaves a back-end's proxy and certificate
# installed as the process's client configuration (rest_client_bench.cpp's
# back-end lives until the process ends), which would send every later
# benchmark's requests there.
zarvo_add_benchmark(networking SOURCES rest_client_bench.cpp image_cache_bench.cpp LIBS zarvo_dev_backend_lib OWN_PROGRAM)
zarvo_add_benchmark(realtime SOURCES realtime_bench.cpp LIBS zarvo_dev_backend_lib OWN_PROGRAM)
