#!/usr/bin/env bash
# Runs the cross-built Windows probe (<build>/win32/zarvo_win32_probe.exe,
# which the main build makes) under the developer's own wine64, with a wine
# prefix of its own under the build folder and an X server of its own, and
# prints the probe's record, labelled as a wine run: what wine answers is not
# what Windows answers. Optional: neither CI nor ctest runs it.
#
#   scripts/win32_probe.sh [probe arguments...]
#
# The build folder is $ZARVO_BUILD_DIR, else build/. Without arguments the
# probe is given a few that show how the command line is read.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZARVO_BUILD_DIR:-$root/build}"
probe="$build/win32/zarvo_win32_probe.exe"
record="$probe.record.txt"

# Debian's wine64 package keeps it out of PATH, in /usr/lib/wine.
wine="$(command -v wine64 || true)"
[ -n "$wine" ] || [ ! -x /usr/lib/wine/wine64 ] || wine=/usr/lib/wine/wine64
[ -n "$wine" ] || { echo "no wine64 on this machine: install your own (this script never installs it)" >&2; exit 1; }
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver=wineserver
command -v Xvfb >/dev/null 2>&1 || { echo "no Xvfb: scripts/setup.sh installs it" >&2; exit 1; }
[ -f "$probe" ] || { echo "no $probe: build $build first (it cross-builds the probe)" >&2; exit 1; }

export WINEPREFIX="$build/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"

# An X server of our own, on the first free display it finds.
displayfile="$(mktemp)"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1080x24 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  "$wineserver" -k >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
  rm -f "$displayfile"
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$displayfile" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$displayfile" ] || { echo "Xvfb named no display" >&2; exit 1; }
export DISPLAY=":$(cat "$displayfile")"

if [ "$#" -eq 0 ]; then
  set -- --open "طلب-42" "" 'q"r' '😀'
fi
rm -f "$record"
status=0
"$wine" "$probe" "$@" >/dev/null 2>&1 || status=$?
[ -f "$record" ] || { echo "the probe wrote no record (exit $status)" >&2; exit 1; }
echo "==== zarvo_win32_probe under wine ($("$wine" --version 2>/dev/null || echo 'version unknown')), not Windows; exit $status"
cat "$record"
exit "$status"
