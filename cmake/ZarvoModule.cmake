# Helpers that keep each module's CMake short.
#
#   zarvo_app_sources(a.cpp a.h ...)             in src/app/**/module.cmake
#   zarvo_add_test(area.name SOURCES ... [LIBS ...] [TIMEOUT s] [EACH_CASE])  in tests/**/tests.cmake
#   zarvo_add_benchmark(name SOURCES ... [LIBS ...] [INCLUDES ...] [OWN_PROGRAM])  in bench/**/bench.cmake
#
# src/app/, tests/ and bench/ each read their folders' lists with
# zarvo_include_lists: in tests/ and bench/ one list a folder, named
# tests.cmake or bench.cmake (a list by any other name stops the configure);
# src/app/ reads every *module.cmake.
#
# Test names start with their area and a dot, so `ctest -R '^area\.'` runs one area.

# The precompiled header is named by its include path, so the generated
# wrapper CMake writes around it holds no absolute path (ccache hashes it).
set(ZARVO_PCH_DIR "${CMAKE_CURRENT_LIST_DIR}/pch")
set(ZARVO_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(ZARVO_PCH_HEADER "<zarvo_pch.h>")
# The same without widgets and coroutines, for targets that link Qt Core only.
set(ZARVO_PCH_CORE_HEADER "<zarvo_pch_core.h>")

# Test code (tests, their fixtures, benchmarks: every target that shares the
# test-support precompiled header) is compiled at -O0 in a sanitizer build.
# Its big test bodies compile about three times faster there than at -O1
# (the level a sanitizer build configured with ZARVO_SANITIZE_OPT=-O1 keeps
# for the rest). The precompiled header must be built at the level of the
# code that includes it, so the option goes with the header.
#
# Test code also carries no line tables there (-g0): a fifth of a test
# batch's compile. The sanitizers instrument it as before, so every report
# still fails its test; a report's frames in the library keep their file and
# line, and a frame in test code is named by its function (the test's own
# name), which is where the reader looks anyway.
function(zarvo_test_code_options target)
  if(ZARVO_SANITIZE)
    target_compile_options(${target} PRIVATE -O0 -g0)
  endif()
endfunction()

function(zarvo_use_test_pch target)
  target_precompile_headers(${target} REUSE_FROM zarvo_test_support)
  zarvo_test_code_options(${target})
endfunction()

# Unity (jumbo) builds: a target's sources are compiled in batches, each
# batch one translation unit, so the headers they share are parsed once per
# batch instead of once per file. -DZARVO_UNITY=OFF builds every file on its
# own (CI's non-unity check: a batch can hide a missing include).
#
# The batches follow the tree: a source's area (its first two folders,
# features/orders_delivery or core/zatca) is its group, cut in path order
# into batches of at most ZARVO_UNITY_BATCH_SIZE; the areas of fewer than
# ZARVO_UNITY_SMALL_AREA sources share one group per top folder. A new
# source then changes the batches of its own area only, and every other
# batch keeps its text and its cache entry. Call zarvo_unity_groups once the
# target has all its sources; BATCH_SIZE n caps that target's batches at n.
#
# Larger batches compile too (a file-local name is unique in its area) but
# do not pay: the precompiled header already holds what most sources share.
# A clean library build at 32 or 64 took 5-10% less CPU, about the
# difference between two runs of one size on a shared machine, and the
# rebuild after a change to a header most sources include (kit_label.h)
# took 13% longer at 32 and 28% at 64, where the till's first batch alone
# compiles for a minute and a half.
option(ZARVO_UNITY "Compile the library and tools in unity batches" ON)
set(ZARVO_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch")
set(ZARVO_UNITY_SMALL_AREA 8 CACHE STRING "Areas with fewer sources share a unity group")
function(zarvo_unity target)
  if(ZARVO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZARVO_UNITY_BATCH_SIZE})
  endif()
endfunction()

function(zarvo_unity_groups target root)
  cmake_parse_arguments(U "" "BATCH_SIZE" "" ${ARGN})
  if(NOT ZARVO_UNITY)
    return()
  endif()
  # A target may ask for smaller batches than the build's (never larger).
  set(batch_size ${ZARVO_UNITY_BATCH_SIZE})
  if(U_BATCH_SIZE AND U_BATCH_SIZE LESS batch_size)
    set(batch_size ${U_BATCH_SIZE})
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(areas)
  set(batchable)
  foreach(src IN LISTS sources)
    # A target's list may name its sources relative to its own folder.
    if(NOT src MATCHES "\\$<")
      get_filename_component(src "${src}" ABSOLUTE BASE_DIR "${source_dir}")
    endif()
    if(NOT src MATCHES "\\.(cpp|cxx|cc)$" OR NOT src MATCHES "^${root}/")
      continue()
    endif()
    get_source_file_property(skip "${src}" SKIP_UNITY_BUILD_INCLUSION)
    if(skip)
      continue()
    endif()
    file(RELATIVE_PATH rel "${root}" "${src}")
    string(REPLACE "/" ";" parts "${rel}")
    list(LENGTH parts depth)
    if(depth LESS 3)
      list(GET parts 0 area)
      if(depth EQUAL 1)
        set(area "root")
      endif()
    else()
      list(GET parts 0 top)
      list(GET parts 1 second)
      set(area "${top}/${second}")
    endif()
    string(MAKE_C_IDENTIFIER "${area}" key)
    if(NOT DEFINED _files_${key})
      set(_files_${key})
      list(APPEND areas "${area}")
    endif()
    list(APPEND _files_${key} "${rel}")
    list(APPEND batchable "${rel}")
  endforeach()
  # Small areas join their top folder's shared group.
  set(groups)
  foreach(area IN LISTS areas)
    string(MAKE_C_IDENTIFIER "${area}" key)
    list(LENGTH _files_${key} count)
    set(group "${area}")
    if(count LESS ZARVO_UNITY_SMALL_AREA)
      string(REGEX REPLACE "/.*" "" group "${area}")
      set(group "${group}_small_areas")
    endif()
    string(MAKE_C_IDENTIFIER "${group}" gkey)
    if(NOT DEFINED _group_${gkey})
      set(_group_${gkey})
      list(APPEND groups "${group}")
    endif()
    list(APPEND _group_${gkey} ${_files_${key}})
  endforeach()
  foreach(group IN LISTS groups)
    string(MAKE_C_IDENTIFIER "${group}" gkey)
    set(files ${_group_${gkey}})
    list(SORT files)
    set(index 0)
    set(batch 0)
    foreach(rel IN LISTS files)
      if(index EQUAL batch_size)
        set(index 0)
        math(EXPR batch "${batch} + 1")
      endif()
      set_source_files_properties("${root}/${rel}" TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${gkey}_${batch}")
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()

# Every list file under this folder whose name ends in <suffix>, included in
# path order through one generated list (<generated>) that changes only when
# such a file comes or goes: moc's dependency file names every list file
# read, so a new folder's headers get processed on the next incremental build
# too. With ONE_PER_FOLDER a list must be named <suffix> itself. A macro, so
# the lists run in the folder's own scope.
macro(zarvo_include_lists suffix generated)
  file(GLOB_RECURSE _zarvo_lists CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*${suffix}")
  list(SORT _zarvo_lists)
  if("${ARGN}" STREQUAL "ONE_PER_FOLDER")
    foreach(_zarvo_list IN LISTS _zarvo_lists)
      get_filename_component(_zarvo_list_name "${_zarvo_list}" NAME)
      if(NOT _zarvo_list_name STREQUAL "${suffix}")
        get_filename_component(_zarvo_list_dir "${_zarvo_list}" DIRECTORY)
        message(FATAL_ERROR "${_zarvo_list}: a folder has one list, ${suffix}; "
                            "move its lines into ${_zarvo_list_dir}/${suffix}")
      endif()
    endforeach()
  endif()
  set(_zarvo_list_text "")
  foreach(_zarvo_list IN LISTS _zarvo_lists)
    string(APPEND _zarvo_list_text "include(\"${_zarvo_list}\")\n")
  endforeach()
  file(CONFIGURE OUTPUT "${generated}" CONTENT "${_zarvo_list_text}")
  include("${generated}")
endmacro()

# The files a list names, relative to the list file that calls this.
function(_zarvo_here out)
  set(files)
  foreach(f IN LISTS ARGN)
    list(APPEND files "${CMAKE_CURRENT_LIST_DIR}/${f}")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(zarvo_app_sources)
  _zarvo_here(files ${ARGN})
  target_sources(app PRIVATE ${files})
endfunction()

# Each test is one ctest test: its cases run in one process, one after
# another, as gtest runs them. A process per case cost each case the
# program's start (loading the library, the sanitizers' set-up, the leak check
# at exit: about 0.3 s under the sanitizers) and a listing run before it; on
# two cores that was several minutes of every CI run. gtest writes each
# test's cases to test-output/gtest/<name>.xml, where the CI summary counts
# them. One case: `ctest -R '^area\.name$' --verbose`, or the program itself
# with --gtest_filter=Suite.Case.
# TIMEOUT is the whole test's limit in seconds (default 600).
#
# The tests of one folder are compiled into one program, tests_<folder>
# (build/tests/tests_features_orders_management, say), in unity batches of
# ZARVO_TEST_UNITY_BATCH_SIZE: the headers and templates a folder's tests
# share are compiled once per batch instead of once per file, and the folder
# links once. Batches of 16 compile the tests in about a tenth less CPU time
# than batches of 8, in the normal and the sanitizer build; 32 saved no more
# than the runs' noise, made the longest step longer and raised a batch's peak
# memory (about 2.6 GB against 2.0 GB under the sanitizers). Up to 16 of a
# folder's test files then share one translation unit, so a name in a test
# file's anonymous namespace (a constant, a helper, a fixture's class) must
# not be one a neighbour in the folder uses there: give it the file's subject
# (kHolderCsrPath, receiptTender). A same-named helper taking other types
# compiles as an overload and can take a call meant for the file's own.
# Each test still runs on its own, in a process of its own: the
# program runs only the cases its sources define (--zarvo_sources, matched
# by the file each case is in) under the test's own program name
# (--zarvo_program, the application name its settings and data are kept
# under), so no case meets another test's. -DZARVO_TEST_GROUPS=OFF builds
# every test as a program of its own, test_<area>_<name>.
#
# OWN_PROGRAM keeps a program of its own, test_<area>_<name>; so does a test
# whose target its folder's list names (its own definitions, a helper it
# needs built first, a check run on it). EACH_CASE keeps one process per case (a ctest test per case,
# as area.name.Suite.Case, TIMEOUT per case) for a program whose cases need a
# process of their own; its tests.cmake says why. Both imply a program of
# its own.
option(ZARVO_TEST_GROUPS "Compile a folder's tests as one program in unity batches" ON)
set(ZARVO_TEST_UNITY_BATCH_SIZE 16 CACHE STRING "Test sources per unity batch of a folder's program")
function(zarvo_add_test name)
  cmake_parse_arguments(T "EACH_CASE;OWN_PROGRAM" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  _zarvo_here(files ${T_SOURCES})
  string(REPLACE "." "_" target "test_${name}")
  # A folder's list that names the test's target (its own definitions, a
  # helper it needs built, a check run on it) needs that target.
  file(READ "${CMAKE_CURRENT_LIST_FILE}" list_text)
  string(REGEX MATCHALL "[^A-Za-z0-9_]${target}[^A-Za-z0-9_]" named "${list_text}")
  if(named)
    set(T_OWN_PROGRAM ON)
  endif()
  if(ZARVO_TEST_GROUPS AND NOT T_EACH_CASE AND NOT T_OWN_PROGRAM)
    set(dir "${CMAKE_CURRENT_LIST_DIR}")
    set_property(GLOBAL APPEND PROPERTY ZARVO_TEST_GROUP_DIRS "${dir}")
    set_property(GLOBAL APPEND PROPERTY "ZARVO_TEST_GROUP_${dir}" ${name})
    set_property(GLOBAL PROPERTY "ZARVO_TEST_SOURCES_${name}" ${files})
    set_property(GLOBAL PROPERTY "ZARVO_TEST_LIBS_OF_${name}" ${T_LIBS})
    set_property(GLOBAL PROPERTY "ZARVO_TEST_TIMEOUT_${name}" "${T_TIMEOUT}")
    return()
  endif()
  _zarvo_test_program(${target} "${files}" "${T_LIBS}")
  if(T_EACH_CASE)
    if(NOT T_TIMEOUT)
      set(T_TIMEOUT 300)
    endif()
    gtest_discover_tests(${target}
      TEST_PREFIX "${name}."
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 120
      PROPERTIES TIMEOUT ${T_TIMEOUT})
    return()
  endif()
  _zarvo_test_run(${name} ${target} "${T_TIMEOUT}")
endfunction()

# One test program of the folder being read (or of `dir`).
function(_zarvo_test_program target files libs)
  add_executable(${target} ${files})
  target_link_libraries(${target} PRIVATE zarvo_test_support ${libs})
  zarvo_test_code_options(${target})
  # The precompiled header is chosen once every folder's tests are known
  # (zarvo_test_folder_pchs).
  if(ARGC GREATER 3)
    set(dir "${ARGV3}")
  else()
    set(dir "${CMAKE_CURRENT_LIST_DIR}")
  endif()
  set_property(GLOBAL APPEND PROPERTY ZARVO_TEST_DIRS "${dir}")
  set_property(GLOBAL APPEND PROPERTY "ZARVO_TESTS_IN_${dir}" ${target})
  set_property(GLOBAL PROPERTY "ZARVO_TEST_LIBS_${target}" ${libs})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
endfunction()

# The ctest test `name`: the program with `args` before its own.
function(_zarvo_test_run name target timeout)
  if(NOT timeout)
    set(timeout 600)
  endif()
  add_test(NAME ${name} COMMAND ${target} ${ARGN} "--gtest_output=xml:${CMAKE_BINARY_DIR}/test-output/gtest/${name}.xml")
  # A case that skips marks the whole test skipped (CI fails on any skip).
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endfunction()

# Each folder's tests, as zarvo_add_test noted them: one program, each test a
# run of it. Called once every folder's list has been read.
function(zarvo_test_groups)
  get_property(dirs GLOBAL PROPERTY ZARVO_TEST_GROUP_DIRS)
  list(REMOVE_DUPLICATES dirs)
  foreach(dir IN LISTS dirs)
    get_property(names GLOBAL PROPERTY "ZARVO_TEST_GROUP_${dir}")
    file(RELATIVE_PATH rel_dir "${CMAKE_SOURCE_DIR}/tests" "${dir}")
    string(MAKE_C_IDENTIFIER "tests_${rel_dir}" target)
    set(files)
    set(libs)
    foreach(name IN LISTS names)
      get_property(mine GLOBAL PROPERTY "ZARVO_TEST_SOURCES_${name}")
      get_property(my_libs GLOBAL PROPERTY "ZARVO_TEST_LIBS_OF_${name}")
      list(APPEND files ${mine})
      list(APPEND libs ${my_libs})
    endforeach()
    list(REMOVE_DUPLICATES libs)
    _zarvo_test_program(${target} "${files}" "${libs}" "${dir}")
    set_property(GLOBAL PROPERTY "ZARVO_TEST_GROUPED_${target}" ${names})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZARVO_TEST_UNITY_BATCH_SIZE})
    foreach(name IN LISTS names)
      get_property(mine GLOBAL PROPERTY "ZARVO_TEST_SOURCES_${name}")
      get_property(timeout GLOBAL PROPERTY "ZARVO_TEST_TIMEOUT_${name}")
      set(rel_sources)
      foreach(src IN LISTS mine)
        if(src MATCHES "\\.cpp$")
          file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${src}")
          list(APPEND rel_sources "${rel}")
        endif()
      endforeach()
      list(JOIN rel_sources "," joined)
      string(REPLACE "." "_" program "test_${name}")
      _zarvo_test_run(${name} ${target} "${timeout}" "--zarvo_program=${program}" "--zarvo_sources=${joined}")
    endforeach()
  endforeach()
endfunction()

# A folder's test programs share a precompiled header of their own: the
# shared one (the standard library, Qt, nlohmann, gtest) plus every header
# that at least an eighth of the folder's programs (and at least three of
# them) include themselves, usually the folder's fixtures and the holders
# they drive. Parsing those headers and instantiating their templates was
# most of a test file's compile; now a folder does it once. A folder of
# fewer than three programs uses the shared header. Each header is named by
# its include path (<features/x/fixture.h>), so the wrapper CMake writes
# holds no absolute path and a fresh clone hits the same cache entries.
#
# Such a header pays only where enough translation units read it: building
# it costs about what parsing its headers costs, and a unit that reads it
# still spends most of its time on its own code. Measured on a folder of one
# unity batch under the sanitizers: 12.1 s for the header and 21.1 s for the
# batch, against 24.8 s for the batch on the shared header alone; at three
# units the two ways cost the same. So a folder whose tests compile to fewer
# than ZARVO_TEST_PCH_MIN_UNITS units (unity batches of its program, sources
# of its programs of their own) uses the shared header too.
set(ZARVO_TEST_PCH_MIN_PROGRAMS 3 CACHE STRING "Test programs a folder needs for a precompiled header of its own")
set(ZARVO_TEST_PCH_MIN_UNITS 4 CACHE STRING "Translation units a folder's tests need for a precompiled header of their own")
function(_zarvo_include_name out header from_dir)
  set(${out} "" PARENT_SCOPE)
  foreach(root "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_SOURCE_DIR}/src/app")
    foreach(candidate "${from_dir}/${header}" "${from_dir}/support/${header}" "${root}/${header}")
      if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
        file(REAL_PATH "${candidate}" real)
        file(RELATIVE_PATH rel "${root}" "${real}")
        if(NOT rel MATCHES "^\\.\\.")
          set(${out} "${rel}" PARENT_SCOPE)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

function(zarvo_test_folder_pchs)
  get_property(dirs GLOBAL PROPERTY ZARVO_TEST_DIRS)
  list(REMOVE_DUPLICATES dirs)
  foreach(dir IN LISTS dirs)
    get_property(targets GLOBAL PROPERTY "ZARVO_TESTS_IN_${dir}")
    # A folder's program counts each test compiled into it as a program.
    set(units)
    set(translation_units 0)
    foreach(target IN LISTS targets)
      get_property(grouped GLOBAL PROPERTY "ZARVO_TEST_GROUPED_${target}")
      set(target_cpps 0)
      if(grouped)
        foreach(name IN LISTS grouped)
          get_property(unit_sources GLOBAL PROPERTY "ZARVO_TEST_SOURCES_${name}")
          set(_unit_sources_${name} ${unit_sources})
          list(APPEND units ${name})
          list(FILTER unit_sources INCLUDE REGEX "\\.cpp$")
          list(LENGTH unit_sources n)
          math(EXPR target_cpps "${target_cpps} + ${n}")
        endforeach()
        # Its unity batches.
        math(EXPR translation_units
          "${translation_units} + (${target_cpps} + ${ZARVO_TEST_UNITY_BATCH_SIZE} - 1) / ${ZARVO_TEST_UNITY_BATCH_SIZE}")
      else()
        get_target_property(unit_sources ${target} SOURCES)
        set(_unit_sources_${target} ${unit_sources})
        list(APPEND units ${target})
        list(FILTER unit_sources INCLUDE REGEX "\\.cpp$")
        list(LENGTH unit_sources n)
        math(EXPR translation_units "${translation_units} + ${n}")
      endif()
    endforeach()
    list(LENGTH units count)
    if(count LESS ZARVO_TEST_PCH_MIN_PROGRAMS OR translation_units LESS ZARVO_TEST_PCH_MIN_UNITS)
      foreach(target IN LISTS targets)
        target_precompile_headers(${target} REUSE_FROM zarvo_test_support)
      endforeach()
      continue()
    endif()
    # How many of the folder's programs include each header directly.
    set(seen_headers)
    set(libs)
    foreach(target IN LISTS targets)
      get_property(target_libs GLOBAL PROPERTY "ZARVO_TEST_LIBS_${target}")
      list(APPEND libs ${target_libs})
    endforeach()
    foreach(unit IN LISTS units)
      set(sources ${_unit_sources_${unit}})
      set(mine)
      foreach(src IN LISTS sources)
        if(NOT src MATCHES "\\.cpp$")
          continue()
        endif()
        get_filename_component(src_dir "${src}" DIRECTORY)
        file(STRINGS "${src}" lines REGEX "^#include [<\"]")
        foreach(line IN LISTS lines)
          if(line MATCHES "^#include \"([^\"]+\\.h)\"")
            _zarvo_include_name(name "${CMAKE_MATCH_1}" "${src_dir}")
            if(name)
              list(APPEND mine "<${name}>")
            endif()
          elseif(line MATCHES "^#include (<Q[A-Za-z/]+>)")
            list(APPEND mine "${CMAKE_MATCH_1}")
          endif()
        endforeach()
      endforeach()
      list(REMOVE_DUPLICATES mine)
      foreach(header IN LISTS mine)
        string(MAKE_C_IDENTIFIER "${dir}${header}" key)
        if(NOT DEFINED _n_${key})
          set(_n_${key} 0)
          list(APPEND seen_headers "${header}")
        endif()
        math(EXPR _n_${key} "${_n_${key}} + 1")
      endforeach()
    endforeach()
    math(EXPR threshold "(${count} + 7) / 8")
    if(threshold LESS ZARVO_TEST_PCH_MIN_PROGRAMS)
      set(threshold ${ZARVO_TEST_PCH_MIN_PROGRAMS})
    endif()
    set(shared)
    foreach(header IN LISTS seen_headers)
      string(MAKE_C_IDENTIFIER "${dir}${header}" key)
      if(NOT _n_${key} LESS threshold)
        list(APPEND shared "${header}")
      endif()
    endforeach()
    file(RELATIVE_PATH rel_dir "${CMAKE_SOURCE_DIR}/tests" "${dir}")
    string(MAKE_C_IDENTIFIER "zarvo_test_pch_${rel_dir}" pch_target)
    set(stub "${CMAKE_BINARY_DIR}/generated/${pch_target}.cpp")
    file(CONFIGURE OUTPUT "${stub}" CONTENT "// The precompiled header of one test folder is built here.\n")
    add_library(${pch_target} OBJECT "${stub}")
    list(REMOVE_DUPLICATES libs)
    target_link_libraries(${pch_target} PRIVATE zarvo_test_support ${libs})
    set_target_properties(${pch_target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_precompile_headers(${pch_target} PRIVATE "${ZARVO_PCH_HEADER}" <gtest/gtest.h> <gmock/gmock.h> ${shared})
    zarvo_test_code_options(${pch_target})
    foreach(target IN LISTS targets)
      target_precompile_headers(${target} REUSE_FROM ${pch_target})
    endforeach()
  endforeach()
endfunction()

# A test of a check: runs a test program that must fail in one stated way,
# exit code 1 (a failed check) with EXPECT in its output and no sanitizer
# report (cmake/run_expecting_failure.cmake). With SANITIZER_REPORT the
# failure is a sanitizer's instead: the program stops with any failing
# status and EXPECT is the report.
#
#   zarvo_add_failing_test(area.name TARGET test_x [ARGS ...] EXPECT regex [SANITIZER_REPORT]
#                          [ENVIRONMENT VAR=value ...] [TIMEOUT s])
function(zarvo_add_failing_test name)
  cmake_parse_arguments(T "SANITIZER_REPORT" "TARGET;EXPECT;TIMEOUT" "ARGS;ENVIRONMENT" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(T_SANITIZER_REPORT)
    set(expected -DEXPECT_REPORT=ON)
  else()
    set(expected -DEXPECT_EXIT=1)
  endif()
  add_test(NAME ${name}
    COMMAND "${CMAKE_COMMAND}" ${expected} "-DEXPECT_OUTPUT=${T_EXPECT}"
            -P "${ZARVO_CMAKE_DIR}/run_expecting_failure.cmake" -- "$<TARGET_FILE:${T_TARGET}>" ${T_ARGS})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}" TIMEOUT ${T_TIMEOUT})
endfunction()

# The benchmarks are compiled into one program, build/bench/zarvo_benchmarks, in
# unity batches of ZARVO_BENCH_UNITY_BATCH_SIZE, and it links once: built as
# a program each, their compiles and links were about 190 CPU seconds of a
# sanitizer build for code no test runs. Measured there from an empty cache
# on three cores, the `benchmarks` target took 79-84 CPU seconds at batches
# of 32 (189-190 as programs of their own), 85-90 at 16 and 97-100 at 8; at
# 32 the longest batch compiles for 41 s in 1.6 GB. One benchmark runs on its own with
# `build/bench/zarvo_benchmarks --zarvo_benchmark=<name>` (a comma-separated list
# runs several), one of its figures with --benchmark_filter (a benchmark
# function's name is unique in its program, the configure stops otherwise).
# The benchmarks of a batch share one translation unit, so a name in a
# benchmark file's anonymous namespace must not be one a neighbour uses
# there: give it the file's subject (daoTimed, kHistoryOrders).
#
# INCLUDES adds folders (relative to the list) to the program's include path.
# OWN_PROGRAM keeps a program of its own, build/bench/bench_<name>, for a
# benchmark whose process-wide state (an application proxy or TLS
# configuration left installed, an environment variable, a server kept for
# the process) would change the figures of the benchmarks after it; its
# bench.cmake says why. So does a benchmark whose target its folder's list
# names (its own definitions, a tool it needs built first).
# -DZARVO_TEST_GROUPS=OFF builds every benchmark as a program of its own.
#
#   zarvo_add_benchmark(name SOURCES ... [LIBS ...] [INCLUDES dir ...] [OWN_PROGRAM])
set(ZARVO_BENCH_UNITY_BATCH_SIZE 32 CACHE STRING "Benchmark sources per unity batch of the benchmarks' program")
function(zarvo_add_benchmark name)
  cmake_parse_arguments(B "OWN_PROGRAM" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
  _zarvo_here(files ${B_SOURCES})
  _zarvo_here(includes ${B_INCLUDES})
  set(target bench_${name})
  file(READ "${CMAKE_CURRENT_LIST_FILE}" list_text)
  string(REGEX MATCHALL "[^A-Za-z0-9_]${target}[^A-Za-z0-9_]" named "${list_text}")
  if(named OR NOT ZARVO_TEST_GROUPS)
    set(B_OWN_PROGRAM ON)
  endif()
  set_property(GLOBAL APPEND PROPERTY ZARVO_BENCHMARKS ${name})
  set_property(GLOBAL PROPERTY "ZARVO_BENCH_SOURCES_${name}" ${files})
  if(NOT B_OWN_PROGRAM)
    set_property(GLOBAL APPEND PROPERTY ZARVO_BENCH_GROUPED ${name})
    set_property(GLOBAL PROPERTY "ZARVO_BENCH_LIBS_${name}" ${B_LIBS})
    set_property(GLOBAL PROPERTY "ZARVO_BENCH_INCLUDES_${name}" ${includes})
    return()
  endif()
  _zarvo_bench_program(${target} "${files}" "${B_LIBS}" "${includes}" ${name})
endfunction()

# The benchmark functions a benchmark's own sources register (BENCHMARK,
# BENCHMARK_CAPTURE, BENCHMARK_TEMPLATE), the names its filter matches.
function(_zarvo_bench_functions out name)
  get_property(files GLOBAL PROPERTY "ZARVO_BENCH_SOURCES_${name}")
  set(functions)
  foreach(src IN LISTS files)
    if(NOT src MATCHES "\\.cpp$" OR NOT src MATCHES "^${CMAKE_SOURCE_DIR}/bench/")
      continue()
    endif()
    file(STRINGS "${src}" lines REGEX "^[ ]*BENCHMARK(_CAPTURE|_TEMPLATE)?\\(")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ ]*BENCHMARK(_CAPTURE|_TEMPLATE)?\\([ ]*([A-Za-z_][A-Za-z0-9_]*)")
        list(APPEND functions "${CMAKE_MATCH_2}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES functions)
  if(NOT functions)
    message(FATAL_ERROR "benchmark ${name}: its sources register no BENCHMARK(...) at the start of a line, "
                        "so --zarvo_benchmark=${name} could not select it")
  endif()
  set(${out} ${functions} PARENT_SCOPE)
endfunction()

# A benchmark program: the sources, and the index --zarvo_benchmark reads
# (each benchmark's name and the filter of its functions).
function(_zarvo_bench_program target files libs includes)
  set(entries "")
  foreach(name IN LISTS ARGN)
    _zarvo_bench_functions(functions ${name})
    foreach(function IN LISTS functions)
      get_property(owner GLOBAL PROPERTY "ZARVO_BENCH_FUNCTION_${target}_${function}")
      if(owner)
        message(FATAL_ERROR "benchmarks ${owner} and ${name} both register ${function} in ${target}: "
                            "give one the name of its file's subject")
      endif()
      set_property(GLOBAL PROPERTY "ZARVO_BENCH_FUNCTION_${target}_${function}" ${name})
    endforeach()
    list(JOIN functions "|" alternatives)
    string(APPEND entries "        {\"${name}\", \"^(${alternatives})(/|$)\", nullptr},\n")
  endforeach()
  # The benchmarks of the programs of their own, so a name asked of the
  # shared program points to its program.
  foreach(name IN LISTS _zarvo_bench_elsewhere)
    string(APPEND entries "        {\"${name}\", nullptr, \"bench_${name}\"},\n")
  endforeach()
  set(index "${CMAKE_BINARY_DIR}/generated/${target}_index.cpp")
  file(CONFIGURE OUTPUT "${index}" CONTENT "// Generated by zarvo_add_benchmark: each benchmark of this program and its filter.

#include \"support/bench_index.h\"

namespace zarvo::bench {

const std::vector<BenchmarkIndexEntry>& benchmarkIndex()
{
    static const std::vector<BenchmarkIndexEntry> index{
${entries}    };
    return index;
}

} // namespace zarvo::bench
" @ONLY)
  add_executable(${target} EXCLUDE_FROM_ALL ${files} "${index}")
  set_source_files_properties("${index}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON
                              SKIP_PRECOMPILE_HEADERS ON)
  target_link_libraries(${target} PRIVATE zarvo_bench_support ${libs})
  if(includes)
    target_include_directories(${target} PRIVATE ${includes})
  endif()
  zarvo_use_test_pch(${target})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
  add_dependencies(benchmarks ${target})
endfunction()

# The benchmarks' program, of every benchmark zarvo_add_benchmark noted for
# it. Called once every folder's list has been read.
function(zarvo_benchmark_program)
  get_property(names GLOBAL PROPERTY ZARVO_BENCH_GROUPED)
  if(NOT names)
    return()
  endif()
  set(files)
  set(libs)
  set(includes)
  foreach(name IN LISTS names)
    get_property(mine GLOBAL PROPERTY "ZARVO_BENCH_SOURCES_${name}")
    get_property(my_libs GLOBAL PROPERTY "ZARVO_BENCH_LIBS_${name}")
    get_property(my_includes GLOBAL PROPERTY "ZARVO_BENCH_INCLUDES_${name}")
    list(APPEND files ${mine})
    list(APPEND libs ${my_libs})
    list(APPEND includes ${my_includes})
  endforeach()
  # Fixtures from tests/ that several benchmarks compile (virtual_clock.cpp).
  list(REMOVE_DUPLICATES files)
  list(REMOVE_DUPLICATES libs)
  list(REMOVE_DUPLICATES includes)
  get_property(_zarvo_bench_elsewhere GLOBAL PROPERTY ZARVO_BENCHMARKS)
  list(REMOVE_ITEM _zarvo_bench_elsewhere ${names})
  _zarvo_bench_program(zarvo_benchmarks "${files}" "${libs}" "${includes}" ${names})
  if(ZARVO_UNITY)
    set_target_properties(zarvo_benchmarks PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZARVO_BENCH_UNITY_BATCH_SIZE})
  endif()
endfunction()

# moc runs only for targets whose sources (or the header beside each source)
# declare Q_OBJECT, Q_GADGET or Q_NAMESPACE: every other target would get an
# autogen step and an empty moc file to compile. Called once, after every
# target exists. A source of a target without moc is watched, so the build
# configures again when one gains such a macro.
function(_zarvo_targets_under dir out)
  get_property(found DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _zarvo_targets_under("${sub}" more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(zarvo_moc_only_where_needed)
  _zarvo_targets_under("${CMAKE_SOURCE_DIR}" targets)
  # moc itself is run through moc_wrapper.sh.in, which leaves the compiler's
  # own include folders out of each call (see there).
  get_target_property(real_moc Qt6::moc LOCATION)
  set(dropped)
  foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    list(APPEND dropped "\"-I${dir}\"")
  endforeach()
  list(JOIN dropped "|" ZARVO_MOC_DROPPED)
  set(ZARVO_REAL_MOC "${real_moc}")
  set(moc_wrapper "${CMAKE_BINARY_DIR}/moc_wrapper.sh")
  if(dropped)
    configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/moc_wrapper.sh.in" "${moc_wrapper}" @ONLY
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    set(moc_wrapper "${real_moc}")
  endif()
  set(watched)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(files)
    foreach(src IN LISTS sources)
      if(src MATCHES "\\$<")
        continue()
      endif()
      get_filename_component(src "${src}" ABSOLUTE BASE_DIR "${source_dir}")
      list(APPEND files "${src}")
      if(src MATCHES "^(.*)\\.(cpp|cc|cxx)$")
        list(APPEND files "${CMAKE_MATCH_1}.h" "${CMAKE_MATCH_1}.hpp")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES files)
    set(needs_moc OFF)
    set(existing)
    foreach(f IN LISTS files)
      if(EXISTS "${f}" AND NOT IS_DIRECTORY "${f}" AND NOT f MATCHES "\\.(qrc|c)$")
        list(APPEND existing "${f}")
        file(STRINGS "${f}" hits REGEX "Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
        if(hits)
          set(needs_moc ON)
          break()
        endif()
      endif()
    endforeach()
    if(NOT needs_moc)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
      list(APPEND watched ${existing})
    else()
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE "${moc_wrapper}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES watched)
  set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${watched})
endfunction()
