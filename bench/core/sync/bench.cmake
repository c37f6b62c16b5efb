zarvo_add_benchmark(sync SOURCES sync_bench.cpp)
add_dependencies(bench_sync zarvo_dev_backend)
target_compile_definitions(bench_sync PRIVATE ZARVO_DEV_BACKEND_TOOL="$<TARGET_FILE:zarvo_dev_backend>")
