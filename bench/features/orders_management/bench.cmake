zarvo_add_benchmark(orders SOURCES orders_bench.cpp fixed_orders.h)
zarvo_add_benchmark(orders_screens SOURCES orders_screens_bench.cpp fixed_orders.h ../../../tests/support/virtual_clock.cpp)
zarvo_add_benchmark(orders_editors SOURCES orders_editors_bench.cpp fixed_orders.h)
