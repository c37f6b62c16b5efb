#!/usr/bin/env bash
# Installs what is missing, builds, starts the development back-end and runs
# the program against it (under Xvfb when there is no display).
#
# The program reaches the back-end at its usual host names through the
# back-end's CONNECT proxy, trusts its test CA and takes its trusted time from
# the back-end's SNTP server; all of it comes from a development-only library
# preloaded here (build-run/tools/libzarvo_dev_network.so), which also keeps every
# packet on this machine, so the program itself carries no development switch.
# ZARVO_NO_DEV_BACKEND=1 runs the program on its own.
#
# The program is built as it ships, in its own folder (build-run/, or
# $ZARVO_BUILD_DIR): without asserts, so a broken invariant is logged rather
# than stopping the till (the test build in build/ stops at one).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZARVO_BUILD_DIR:-$root/build-run}"
export ZARVO_BUILD_DIR="$build"
export ZARVO_CMAKE_ARGS="-DZARVO_ASSERTS=OFF ${ZARVO_CMAKE_ARGS:-}"
# Sign-in keeps its tokens in the Secret Service. A desktop session has one;
# without a session bus, or on a bus where no Secret Service runs (a bare
# console, ssh, Xvfb), the run gets a private D-Bus session and a keyring of
# its own, unlocked, kept under the build folder so that a stored session
# opens again on the next run.
secret_service_running() {
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || return 1
  command -v dbus-send >/dev/null 2>&1 || return 1
  dbus-send --session --print-reply --reply-timeout=2000 --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
}
if [ -z "${ZARVO_RUN_PRIVATE_KEYRING:-}" ] && ! secret_service_running; then
  "$root/scripts/setup.sh"
  echo "No Secret Service in this session: the run gets a private D-Bus session and its own unlocked keyring ($build/dev-keyring)"
  export ZARVO_RUN_PRIVATE_KEYRING=1
  exec dbus-run-session -- "$0" "$@"
fi
if [ -n "${ZARVO_RUN_PRIVATE_KEYRING:-}" ]; then
  keyring="$build/dev-keyring"
  mkdir -p "$keyring"
  chmod 700 "$keyring"
  # The keyring's password is drawn once for this folder and readable only
  # by its owner: it guards nothing but this development run's tokens.
  if [ ! -s "$keyring/password" ]; then
    (umask 077 && head -c 24 /dev/urandom | base64 >"$keyring/password")
  fi
  keyring_env="$(XDG_DATA_HOME="$keyring" gnome-keyring-daemon --unlock --components=secrets <"$keyring/password" 2>/dev/null)" || {
    echo "The private keyring did not start (gnome-keyring-daemon); sign-in will say the secure store is unavailable" >&2
    keyring_env=""
  }
  eval "$keyring_env"
  export GNOME_KEYRING_CONTROL 2>/dev/null || true
else
  "$root/scripts/setup.sh"
fi
# Only the program and the development back-end's two tools, no tests.
"$root/scripts/build.sh" --target zarvo_desk zarvo_dev_backend zarvo_dev_network zarvo_dev_card
# A broken invariant must not stop a till mid-sale: nothing of the shipped
# build is compiled to stop at one.
if grep -q 'QT_FORCE_ASSERTS' "$build/compile_commands.json"; then
  echo "$build is compiled with QT_FORCE_ASSERTS: the shipped build must log a broken invariant, not stop" >&2
  exit 1
fi

launch() {
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
  else
    "$@"
  fi
}

if [ "${ZARVO_NO_DEV_BACKEND:-0}" = "1" ]; then
  launch "$build/zarvo_desk" "$@"
  exit $?
fi

data="$build/dev-backend"
mkdir -p "$data"
rm -f "$data/client.env"
# ZARVO_ORDERS_FEED_MS=100 moves one of demo's orders on every 100 ms (0: never).
"$build/tools/zarvo_dev_backend" --data "$data" --env-file "$data/client.env" \
  --orders-feed "${ZARVO_ORDERS_FEED_MS:-0}" &
backend=$!
# shellcheck source=scripts/dev_printer.sh
. "$root/scripts/dev_printer.sh"
trap 'dev_printer_stop; kill "$backend" 2>/dev/null || true; wait "$backend" 2>/dev/null || true' EXIT
# Two demo printers of the run's own (ZARVO_NO_DEV_PRINTER=1: none).
if [ "${ZARVO_NO_DEV_PRINTER:-0}" != "1" ]; then
  dev_printer_start "$build"
fi
for _ in $(seq 1 100); do
  [ -s "$data/client.env" ] && break
  kill -0 "$backend" 2>/dev/null || { echo "the development back-end did not start" >&2; exit 1; }
  sleep 0.1
done
set -a
# shellcheck disable=SC1091
. "$data/client.env"
set +a
# Only the program gets the libraries, not the display wrapper around it.
# ZARVO_DEV_CARD=scripted adds the scripted card reader.
preload="$build/tools/libzarvo_dev_network.so"
if [ -n "${ZARVO_DEV_CARD:-}" ]; then
  preload="$build/tools/libzarvo_dev_card.so:$preload"
fi
launch env LD_PRELOAD="$preload${LD_PRELOAD:+:$LD_PRELOAD}" "$build/zarvo_desk" "$@"
