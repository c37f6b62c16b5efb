# A program of its own: its back-end, a process kept for the whole run, is
# the process's proxy, certificate authority, session and location token
# until it ends.
zarvo_add_benchmark(sync SOURCES sync_bench.cpp)
add_dependencies(bench_sync zarvo_dev_backend)
target_compile_definitions(bench_sync PRIVATE ZARVO_DEV_BACKEND_TOOL="../tools/$<TARGET_FILE_NAME:zarvo_dev_backend>")
