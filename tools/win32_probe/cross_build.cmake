# Included by tools/CMakeLists.txt: cross-builds the host's Windows layer and
# its probe (this folder's own project) into <build>/win32 with mingw-w64,
# through the compiler cache, on every build. Without the toolchain the main
# build goes on with one line saying so (under CI=true it stops);
# tests/host_win32 reads the probe back.
set(ZARVO_WIN32_SKIPPED "win32 cross build skipped: no x86_64-w64-mingw32-g++-posix; scripts/setup.sh installs it")
find_program(ZARVO_MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(ZARVO_MINGW_WINDRES x86_64-w64-mingw32-windres)
if(NOT ZARVO_MINGW_CXX OR NOT ZARVO_MINGW_WINDRES)
  if("$ENV{CI}" STREQUAL "true")
    message(FATAL_ERROR "${ZARVO_WIN32_SKIPPED}")
  endif()
  message(STATUS "${ZARVO_WIN32_SKIPPED}")
  return()
endif()

include(ExternalProject)
set(ZARVO_WIN32_DIR "${CMAKE_BINARY_DIR}/win32")
ExternalProject_Add(zarvo_win32_cross
  SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}"
  BINARY_DIR "${ZARVO_WIN32_DIR}"
  PREFIX "${CMAKE_BINARY_DIR}/win32-stamps"
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS
    "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake"
    -DCMAKE_BUILD_TYPE=Release
    "-DZARVO_CCACHE=${ZARVO_CCACHE}"
  # Timed: <build>/win32/cross-build-time.txt says how long the last one took.
  BUILD_COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/timed_build.sh" "${ZARVO_WIN32_DIR}"
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS "${ZARVO_WIN32_DIR}/zarvo_win32_probe.exe")
# In a fresh build folder the time counts from before the configure.
ExternalProject_Add_Step(zarvo_win32_cross note_start
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${ZARVO_WIN32_DIR}"
  COMMAND sh -c "date +%s%N > '${ZARVO_WIN32_DIR}/configure-start.txt'"
  DEPENDEES download
  DEPENDERS configure)
