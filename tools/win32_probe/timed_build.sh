#!/bin/sh
# Builds the cross project in $1 and writes how long it took (wall seconds,
# configure included when this build configured it) to
# $1/cross-build-time.txt, for CI's end-of-run print.
set -eu
dir="$1"
start=$(date +%s%N)
cmake --build "$dir"
end=$(date +%s%N)
configured=""
if [ -f "$dir/configure-start.txt" ]; then
  start=$(cat "$dir/configure-start.txt")
  rm -f "$dir/configure-start.txt"
  configured=", configure included"
fi
ms=$(( (end - start) / 1000000 ))
printf '%d.%03d s wall (%s%s)\n' $((ms / 1000)) $((ms % 1000)) "$(nproc) cores" "$configured" >"$dir/cross-build-time.txt"
