#!/usr/bin/env bash
# Configures (once) and builds everything into build/ (or $ZARVO_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZARVO_BUILD_DIR:-$root/build}"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${ZARVO_BUILD_TYPE:-Release}" ${ZARVO_CMAKE_ARGS:-}
fi
cmake --build "$build" --parallel "${ZARVO_JOBS:-$(nproc)}" "$@"
