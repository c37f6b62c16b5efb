# A program of its own: its private print server, kept for the process,
# is the process's CUPS_SERVER until it ends.
zarvo_add_benchmark(printing SOURCES printing_bench.cpp LIBS zarvo_printing_support zarvo_host_core OWN_PROGRAM)
