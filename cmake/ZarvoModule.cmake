# Helpers that keep each module's CMake short.
#
#   zarvo_app_sources(a.cpp a.h ...)             in src/app/**/module.cmake
#   zarvo_add_test(area.name SOURCES ... [LIBS ...] [WHOLE])  in tests/**/tests.cmake
#   zarvo_add_benchmark(name SOURCES ... [LIBS ...])          in bench/**/bench.cmake
#
# Test names start with their area and a dot, so `ctest -R '^area\.'` runs one area.

# The precompiled header is named by its include path, so the generated
# wrapper CMake writes around it holds no absolute path (ccache hashes it).
set(ZARVO_PCH_DIR "${CMAKE_CURRENT_LIST_DIR}/pch")
set(ZARVO_PCH_HEADER "<zarvo_pch.h>")

function(zarvo_app_sources)
  set(files)
  foreach(f IN LISTS ARGN)
    list(APPEND files "${CMAKE_CURRENT_LIST_DIR}/${f}")
  endforeach()
  target_sources(app PRIVATE ${files})
endfunction()

function(zarvo_add_test name)
  cmake_parse_arguments(T "WHOLE" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  string(REPLACE "." "_" target "test_${name}")
  set(files)
  foreach(f IN LISTS T_SOURCES)
    list(APPEND files "${CMAKE_CURRENT_LIST_DIR}/${f}")
  endforeach()
  add_executable(${target} ${files})
  target_link_libraries(${target} PRIVATE zarvo_test_support ${T_LIBS})
  target_precompile_headers(${target} REUSE_FROM zarvo_test_support)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(T_WHOLE)
    add_test(NAME ${name} COMMAND ${target})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  else()
    gtest_discover_tests(${target}
      TEST_PREFIX "${name}."
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 120
      PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
endfunction()

function(zarvo_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  set(files)
  foreach(f IN LISTS B_SOURCES)
    list(APPEND files "${CMAKE_CURRENT_LIST_DIR}/${f}")
  endforeach()
  add_executable(bench_${name} ${files})
  target_link_libraries(bench_${name} PRIVATE zarvo_bench_support ${B_LIBS})
  target_precompile_headers(bench_${name} REUSE_FROM zarvo_test_support)
  set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
  add_dependencies(benchmarks bench_${name})
endfunction()
