#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest: offscreen,
# inside a private D-Bus session with an unlocked test keyring.
# Extra arguments go to ctest (e.g. scripts/test.sh -R '^database\.').
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec dbus-run-session -- "$root/scripts/test_session.sh" "$@"
