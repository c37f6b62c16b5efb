#!/usr/bin/env bash
# Builds everything with AddressSanitizer + UndefinedBehaviorSanitizer in
# build-asan/ (or $ZARVO_ASAN_BUILD_DIR) and runs the tests there; any
# sanitizer report fails its test. Extra arguments go to ctest
# (e.g. scripts/test_sanitize.sh -R '^(core|database|networking)\.').
# Run it before submitting lifetime or concurrency work.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export ZARVO_BUILD_DIR="${ZARVO_ASAN_BUILD_DIR:-$root/build-asan}"
export ZARVO_CMAKE_ARGS="-DZARVO_SANITIZE=address,undefined ${ZARVO_CMAKE_ARGS:-}"
# Qt's own libraries are not instrumented: leaks they keep until exit are not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:strict_init_order=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec dbus-run-session -- "$root/scripts/test_session.sh" "$@"
