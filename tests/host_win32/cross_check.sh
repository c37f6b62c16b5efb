#!/bin/sh
# core.host_win32_cross: the cross build of the host's Windows layer and its
# probe (<build>/win32, tools/win32_probe) is up to date with -Werror, and
# the probe, read back with pefile, is what Windows must see.
#
#   cross_check.sh <build folder> <source folder>
#
# Without the toolchain or pefile it skips (exit 77) with a line saying
# why; under CI=true it fails instead.
set -eu
build="$1"
source="$2"
skip() {
  echo "$1"
  if [ "${CI:-}" = "true" ]; then
    echo "CI=true: the cross check must run"
    exit 1
  fi
  exit 77
}
command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 ||
  skip "win32 cross build skipped: no x86_64-w64-mingw32-g++-posix; scripts/setup.sh installs it"
# Debian's own Python, where python3-pefile installs.
/usr/bin/python3 -c "import pefile" 2>/dev/null ||
  skip "win32 probe check skipped: no pefile for /usr/bin/python3; scripts/setup.sh installs python3-pefile"
if [ ! -f "$build/win32/build.ninja" ]; then
  echo "the cross build is not configured in $build/win32: configure $build again (with the toolchain installed)"
  exit 1
fi
# Warnings are errors there; nothing to do when the main build made it.
cmake --build "$build/win32"
if ! grep -q -- "-Werror" "$build/win32/build.ninja"; then
  echo "the cross build does not compile with -Werror"
  exit 1
fi
exec /usr/bin/python3 "$source/tools/win32_probe/read_probe.py" "$build/win32/zarvo_win32_probe.exe"
