#!/usr/bin/env bash
# The same as scripts/test.sh --sanitize (the sanitizer build in build-asan/,
# or $ZARVO_ASAN_BUILD_DIR, its tests run with leak checking); extra arguments
# go to ctest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export ZARVO_BUILD_DIR="${ZARVO_ASAN_BUILD_DIR:-$root/build-asan}"
exec "$root/scripts/test.sh" --sanitize "$@"
