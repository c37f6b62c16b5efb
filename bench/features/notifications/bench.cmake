zarvo_add_benchmark(notifications SOURCES notifications_bench.cpp)
# A program of its own: it installs its sink's proxy and certificate as the
# process's client configuration.
zarvo_add_benchmark(notifications_upload SOURCES notifications_upload_bench.cpp LIBS zarvo_dev_backend_lib OWN_PROGRAM)
