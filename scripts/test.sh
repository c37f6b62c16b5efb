#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest: offscreen,
# inside a private D-Bus session with an unlocked test keyring.
# Extra arguments go to ctest (e.g. scripts/test.sh -R '^database\.').
#
# scripts/test.sh --sanitize (or ZARVO_SANITIZE=1 scripts/test.sh) does the
# same with the sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer,
# in build-asan/): leaks are checked and any sanitizer report fails its test
# (scripts/sanitizer_env.sh; ZARVO_LEAK_CHECK=0 leaves leaks unchecked). CI
# (.ci/run) runs the whole suite this way; run it before submitting lifetime
# or concurrency work.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = "--sanitize" ]; then
  export ZARVO_SANITIZE=1
  shift
fi
# shellcheck source=scripts/build_env.sh
. "$root/scripts/build_env.sh"
# (setup.sh installs the realtime test's packages into this folder.)
export ZARVO_BUILD_DIR="$zarvo_build"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
if [ -n "$zarvo_sanitizers" ]; then
  # shellcheck source=scripts/sanitizer_env.sh
  . "$root/scripts/sanitizer_env.sh"
fi
exec dbus-run-session -- "$root/scripts/test_session.sh" "$@"
