# The shipped build's compiler flags, checked without building it: a small
# project that takes the flags from cmake/ZarvoCompiler.cmake is configured
# once as scripts/run.sh configures the shipped build and once as a test
# build, and the compile commands of each are read (shipped_flags.cmake).
add_test(NAME build.shipped_flags
  COMMAND "${CMAKE_COMMAND}"
    "-DROOT=${PROJECT_SOURCE_DIR}"
    "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/shipped_flags"
    "-DGENERATOR=${CMAKE_GENERATOR}"
    "-DCXX=${CMAKE_CXX_COMPILER}"
    -P "${CMAKE_CURRENT_LIST_DIR}/shipped_flags.cmake")
set_tests_properties(build.shipped_flags PROPERTIES TIMEOUT 120)
