#!/usr/bin/env bash
# Runs ctest inside the D-Bus session made by scripts/test.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/build_env.sh
. "$root/scripts/build_env.sh"
build="$zarvo_build"

scratch="$(mktemp -d /tmp/zarvo-test-session.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/data" "$scratch/runtime" "$scratch/config"
chmod 700 "$scratch/runtime"
export XDG_DATA_HOME="$scratch/data"
export XDG_CONFIG_HOME="$scratch/config"
export XDG_RUNTIME_DIR="$scratch/runtime"
export QT_QPA_PLATFORM=offscreen

# A real Secret Service keyring, unlocked with a throw-away password.
if command -v gnome-keyring-daemon >/dev/null 2>&1; then
  eval "$(printf 'zarvo-test\n' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
  export GNOME_KEYRING_CONTROL SSH_AUTH_SOCK 2>/dev/null || true
fi

cd "$build"
# A test is a whole program, so a failed one's output holds every case's: up
# to 4 MB of it is kept (its start and its end, where the summary and any
# sanitizer report are), not ctest's default 300 KB.
# One test more than there are cores: a test program spends part of its time
# waiting on the back-end, a timer or the screen, and the end-to-end chain
# (one scenario at a time) under a core of its own, so with only as many as
# the cores some of them sit idle (a seventh of the stage on 2 cores).
ctest --output-on-failure --test-output-size-failed 4000000 --test-output-truncation middle \
  --parallel "${ZARVO_JOBS:-$(($(nproc) + 1))}" "$@"
