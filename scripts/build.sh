#!/usr/bin/env bash
# Configures and builds what the tests need into build/ (or $ZARVO_BUILD_DIR;
# with ZARVO_SANITIZE=1 the sanitizer build in build-asan/, see build_env.sh).
# Extra arguments go to the build (e.g. --target benchmarks tools).
#
# The folder is configured again whenever the build type or ZARVO_CMAKE_ARGS
# differ from the ones it was configured with (e.g. -DZARVO_WERROR=ON added
# or dropped); a -D setting dropped from ZARVO_CMAKE_ARGS goes back to its
# default.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/build_env.sh
. "$root/scripts/build_env.sh"
build="$zarvo_build"

args="-DCMAKE_BUILD_TYPE=${ZARVO_BUILD_TYPE:-Release} $zarvo_cmake_args"
stamp="$build/zarvo-cmake-args"
read -r -a wanted <<<"$args"
if [ ! -f "$build/build.ninja" ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$args" ]; then
  unset_dropped=()
  if [ -f "$stamp" ]; then
    read -r -a before <"$stamp"
    for old in "${before[@]}"; do
      [[ "$old" == -D* ]] || continue
      name="${old#-D}"; name="${name%%=*}"; name="${name%%:*}"
      if ! printf '%s\n' "${wanted[@]}" | grep -q -- "^-D$name[:=]"; then
        unset_dropped+=("-U" "$name")
      fi
    done
    echo "Configuring $build again: its settings changed ($(cat "$stamp") -> $args)"
  fi
  rm -f "$stamp"
  cmake -S "$root" -B "$build" -G Ninja "${unset_dropped[@]}" "${wanted[@]}"
  printf '%s\n' "$args" >"$stamp"
fi
cmake --build "$build" --parallel "${ZARVO_JOBS:-$(nproc)}" "$@"
