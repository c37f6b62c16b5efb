zarvo_add_test(realtime.dispatcher SOURCES dispatcher_test.cpp)
zarvo_add_test(realtime.link SOURCES link_test.cpp LIBS zarvo_dev_backend_lib)
zarvo_add_test(realtime.interop SOURCES interop_test.cpp LIBS zarvo_dev_backend_lib)

# Under CI=true the interop test fails without node or without the pinned
# packages (even when the registry was out of reach): run it with each missing
# and expect the failure to say so.
zarvo_add_failing_test(realtime.interop_requires_packages_under_ci TARGET test_realtime_interop
  ENVIRONMENT "CI=true" "ZARVO_REALTIME_NODE_DIR=${CMAKE_BINARY_DIR}/no-such-realtime-node"
  EXPECT "Pusher SDKs the lockfile pins are not installed in .*required when CI=true"
  TIMEOUT 120)
zarvo_add_failing_test(realtime.interop_requires_node_under_ci TARGET test_realtime_interop
  ENVIRONMENT "CI=true" "PATH=${CMAKE_BINARY_DIR}/no-such-bin"
  EXPECT "node is not installed"
  TIMEOUT 120)
zarvo_add_test(realtime.connectivity SOURCES connectivity_test.cpp LIBS zarvo_dev_backend_lib)
