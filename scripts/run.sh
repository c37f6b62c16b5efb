#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program (under Xvfb when
# there is no display).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZARVO_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$build/zarvo_desk" "$@"
fi
exec "$build/zarvo_desk" "$@"
