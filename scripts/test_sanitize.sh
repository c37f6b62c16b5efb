#!/usr/bin/env bash
# Builds everything with AddressSanitizer + UndefinedBehaviorSanitizer (-O1)
# in build-asan/ (or $ZARVO_ASAN_BUILD_DIR) and runs the tests there, leaks
# checked; any sanitizer report fails its test. Extra arguments go to ctest
# (e.g. scripts/test_sanitize.sh -R '^(core|database|networking)\.').
# CI (.ci/run) runs the whole suite this way; run it before submitting
# lifetime or concurrency work.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export ZARVO_BUILD_DIR="${ZARVO_ASAN_BUILD_DIR:-$root/build-asan}"
export ZARVO_CMAKE_ARGS="-DZARVO_SANITIZE=address,undefined ${ZARVO_CMAKE_ARGS:-}"
# shellcheck source=scripts/sanitizer_env.sh
. "$root/scripts/sanitizer_env.sh"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec dbus-run-session -- "$root/scripts/test_session.sh" "$@"
