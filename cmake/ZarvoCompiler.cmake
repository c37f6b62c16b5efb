# Compiler, warnings and build speed settings shared by every target.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
# An inline member function (a class's body in its header, a template's) is
# compiled into every library and program that calls it; hidden, each keeps
# its own copy to itself rather than exporting it. The library's sanitizer
# build at -O0, where nothing is inlined, exported 357,000 symbols; 148,000
# stay. Each program that loads it binds fewer of them at start, and calls
# inside it go direct, not through its table. With the sanitizer change
# below, a test program's start under the sanitizers went from 0.42 to
# 0.26 s, and the sanitizer build from 2,153 to 1,725 CPU s.
# A static inside such a function stays one object for all of them (the
# compiler keeps its default visibility), and so do vtables and type
# information. All targets alike: they share precompiled headers.
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()
# Optimised without debug information by default: debug information makes a
# clean build about a third slower. Configure with RelWithDebInfo or Debug to
# step through the code.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "C++ flags of Release builds" FORCE)

# ccache, shared by every checkout (see ccache_launcher.sh): a fresh clone in
# another folder hits the entries an earlier build made, precompiled header
# users included.
find_program(ZARVO_CCACHE ccache)
if(ZARVO_CCACHE)
  set(ZARVO_CCACHE_LAUNCHER "${CMAKE_CURRENT_LIST_DIR}/ccache_launcher.sh" "${CMAKE_SOURCE_DIR}" "${ZARVO_CCACHE}")
  set(CMAKE_C_COMPILER_LAUNCHER ${ZARVO_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ZARVO_CCACHE_LAUNCHER})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
    # Users name the header with a plain -include (clang finds <header>.pch
    # beside it), a path ccache rewrites relative to the source folder; the
    # default -Xclang -include-pch passes an absolute path it cannot.
    set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include <PCH_HEADER>)
  endif()
endif()

# Linked by LLVM 16's lld: about six times faster than GNU ld on a test
# program, each of which links the 300 MB sanitizer build of the library.
find_program(ZARVO_LLD ld.lld PATHS /usr/lib/llvm-16/bin NO_DEFAULT_PATH)
if(NOT ZARVO_LLD)
  message(FATAL_ERROR "The linker ld.lld of LLVM 16 is missing: install the Debian package lld-16 (scripts/setup.sh does)")
endif()
add_link_options("--ld-path=${ZARVO_LLD}")

option(ZARVO_WERROR "Treat warnings as errors" OFF)

# Options every target of ours gets (the precompiled header is shared between
# targets, so these must stay identical across them).
add_compile_options(-Wall -Wextra)
if(ZARVO_WERROR)
  add_compile_options(-Werror)
endif()
# Test and CI builds keep Q_ASSERT active and stop at a broken invariant of
# ours (ZARVO_INVARIANT, which follows QT_FORCE_ASSERTS), so a fault is seen
# where it happens. The shipped
# build (scripts/run.sh) is configured with -DZARVO_ASSERTS=OFF: Qt's asserts
# are compiled out and a broken invariant of ours is logged (and reported),
# never an abort of a till mid-sale.
option(ZARVO_ASSERTS "Stop at failed asserts and broken invariants (test and CI builds)" ON)
if(ZARVO_ASSERTS)
  add_compile_definitions(QT_FORCE_ASSERTS)
endif()

# ZARVO_SANITIZE=address,undefined builds everything (library, host, tests,
# tools) with those sanitizers, in its own build folder
# (scripts/test.sh --sanitize, .ci/run). Any report fails the run. Such a
# build has line tables only (reports name file and line) and is at -O0
# (ZARVO_SANITIZE_OPT): instrumented code costs the optimiser most of its
# compile time (a unity batch of the library compiles about four times faster
# at -O0 than at -O1), and the time a test takes is spent mostly in Qt,
# SQLite and OpenSSL, which are not compiled here.
# Of UndefinedBehaviorSanitizer's checks, two are left out: null (a load
# through a null pointer, which AddressSanitizer already reports as the fault
# it is, with its stack) and alignment (a misaligned load, which this
# project's x86-64 targets do without fault, and which no code of ours makes
# on purpose). At -O0 they guard every load and store: they were a fifth of
# the library's compile time and about a twentieth of the tests' run time.
# The checks that find what ASan cannot stay: the object's dynamic type
# (vptr: a member call on a deleted or wrong object), overflows, shifts,
# bounds, bad bool and enum loads, a missing return.
set(ZARVO_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined")
set(ZARVO_SANITIZE_OPT -O0 CACHE STRING "Optimisation level of a sanitizer build")
if(ZARVO_SANITIZE)
  add_compile_options(-fsanitize=${ZARVO_SANITIZE} -fno-sanitize=null,alignment -fno-sanitize-recover=all
    -fno-omit-frame-pointer
    ${ZARVO_SANITIZE_OPT} -gline-tables-only)
  add_link_options(-fsanitize=${ZARVO_SANITIZE})
endif()

add_compile_definitions(
  QT_NO_EMIT                  # "emit" is the name state-holder handlers use; signals use Q_EMIT
  QT_NO_CAST_FROM_BYTEARRAY
  QT_USE_QSTRINGBUILDER
)

set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
