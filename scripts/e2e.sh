#!/usr/bin/env bash
# Runs the end-to-end scenarios (tests/e2e/scenarios/<name>.py) against the
# program's own binary, driven through its accessibility tree.
#
#   scripts/e2e.sh [--shipped | --build DIR] [SCENARIO [LANG]]
#
# Without a scenario every scenario runs, each in English and Arabic (en, ar).
# The build is DIR, else $ZARVO_BUILD_DIR, else build-asan/ under CI=true
# (the sanitizer build CI makes), else build-run/ (the shipped build that
# scripts/run.sh makes); --shipped is build-run/. The build must hold
# zarvo_desk, data/app.so, tools/zarvo_dev_backend,
# tools/libzarvo_dev_network.so and tools/libzarvo_dev_card.so (the scripted
# card reader a scenario may preload).
#
# Each run starts its own parts, each a real one: Xvfb on a display of its
# own, a private D-Bus session, the accessibility bus (at-spi2-core) with its
# registry, the demo printers (scripts/dev_printer.sh); the driver
# (tests/e2e/run_scenario.py) then starts the development back-end with a
# fresh data folder, and for every fresh device an unlocked gnome-keyring and
# the program, installed into a folder of its own (the program keeps its
# database beside itself), with QT_ACCESSIBILITY=1 and the preload that
# scripts/run.sh uses. What a run leaves (a PNG per step, program.log,
# backend.log, timings.log) is in <build>/test-output/e2e/<scenario>.<lang>/.
#
# Without Xvfb, D-Bus, at-spi2-core, gnome-keyring or Debian's python3-pyatspi,
# python3-dbus and python3-xlib the run skips (exit 77) with a line saying
# why; under CI=true it fails instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

usage() {
  sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2
  exit 2
}

build=""
while [ $# -gt 0 ]; do
  case "$1" in
    --shipped) build="$root/build-run"; shift ;;
    --build) [ $# -ge 2 ] || usage; build="$2"; shift 2 ;;
    -h|--help) usage ;;
    --*) echo "unknown option $1" >&2; usage ;;
    *) break ;;
  esac
done
if [ -z "$build" ]; then
  if [ -n "${ZARVO_BUILD_DIR:-}" ]; then
    build="$ZARVO_BUILD_DIR"
  elif [ "${CI:-}" = "true" ]; then
    build="$root/build-asan"
  else
    build="$root/build-run"
  fi
fi
build="$(cd "$build" 2>/dev/null && pwd)" || { echo "e2e: no build folder $build" >&2; exit 1; }
scenario="${1:-}"
lang="${2:-}"

# What cannot run here: a skip with its reason, or a failure under CI.
unavailable() {
  if [ "${CI:-}" = "true" ]; then
    echo "E2E FAILED: $* (CI runs every scenario; scripts/setup.sh installs what they need)" >&2
    exit 1
  fi
  echo "E2E SKIPPED: $* (scripts/setup.sh installs what the scenarios need)"
  exit 77
}
python=/usr/bin/python3
command -v Xvfb >/dev/null 2>&1 || unavailable "no X server: Xvfb is not installed (xvfb)"
command -v dbus-daemon >/dev/null 2>&1 || unavailable "no D-Bus: dbus-daemon is not installed (dbus)"
command -v dbus-send >/dev/null 2>&1 || unavailable "no D-Bus: dbus-send is not installed (dbus)"
[ -x /usr/libexec/at-spi-bus-launcher ] || unavailable "no accessibility bus: at-spi2-core is not installed"
command -v gnome-keyring-daemon >/dev/null 2>&1 || unavailable "no keyring: gnome-keyring is not installed"
command -v secret-tool >/dev/null 2>&1 || unavailable "no keyring check: secret-tool is not installed (libsecret-tools)"
command -v pdftotext >/dev/null 2>&1 || unavailable "no printed-job reader: pdftotext is not installed (poppler-utils)"
[ -x "$python" ] || unavailable "no $python (Debian's python3)"
"$python" -c 'import pyatspi' 2>/dev/null || unavailable "no AT-SPI client: $python cannot import pyatspi (python3-pyatspi)"
"$python" -c 'import dbus' 2>/dev/null || unavailable "no D-Bus client: $python cannot import dbus (python3-dbus)"
"$python" -c 'import Xlib.ext.xtest' 2>/dev/null || unavailable "no X input: $python cannot import Xlib (python3-xlib)"

# A build that lacks the program is a broken build, never a skip.
for part in zarvo_desk data/app.so tools/zarvo_dev_backend tools/libzarvo_dev_network.so tools/libzarvo_dev_card.so; do
  if [ ! -e "$build/$part" ]; then
    echo "E2E FAILED: $build/$part is missing (build e2e_programs: zarvo_desk app zarvo_dev_backend zarvo_dev_network zarvo_dev_card)" >&2
    exit 1
  fi
done

scenarios=()
if [ -n "$scenario" ]; then
  [ -f "$root/tests/e2e/scenarios/$scenario.py" ] || { echo "e2e: no scenario tests/e2e/scenarios/$scenario.py" >&2; exit 2; }
  scenarios=("$scenario")
else
  for file in "$root"/tests/e2e/scenarios/*.py; do
    name="$(basename "$file" .py)"
    [[ "$name" == _* ]] || scenarios+=("$name")
  done
fi
langs=(en ar)
if [ -n "$lang" ]; then
  case "$lang" in en|ar) langs=("$lang") ;; *) echo "e2e: language is en or ar, not $lang" >&2; exit 2 ;; esac
fi

# The sanitizer build's program runs with the sanitizers' settings.
sanitized=0
if grep -q -- '-fsanitize=' "$build/compile_commands.json" 2>/dev/null; then
  sanitized=1
fi

# One run: its own display, session bus, accessibility bus, printers, and
# the driver. Run in a subshell, so its clean-up trap is its own.
run_one() {
  local name="$1" language="$2"
  local out="$build/test-output/e2e/$name.$language"
  # One run at a time keeps this scenario's evidence of this build; a second
  # run waits for the first.
  mkdir -p "$build/test-output/e2e"
  exec 9>"$out.lock"
  if ! flock -w 900 9; then
    echo "e2e: another run of $name.$language on $build held $out for 15 min" >&2
    return 1
  fi
  rm -rf "$out"
  mkdir -p "$out"
  scratch=""
  scratch="$(mktemp -d /tmp/zarvo-e2e.XXXXXX)"
  # The print server, running as root, hands its spool to its own user.
  chmod 755 "$scratch"
  mkdir -p "$scratch/home" "$scratch/runtime"
  chmod 700 "$scratch/runtime"
  xvfb=""
  bus=""
  cleanup() {
    dev_printer_stop
    [ -n "$bus" ] && kill "$bus" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    [ -n "$bus" ] && wait "$bus" 2>/dev/null || true
    [ -n "$xvfb" ] && wait "$xvfb" 2>/dev/null || true
    rm -rf "$scratch"
  }
  trap cleanup EXIT
  # Everything started from here on (the activated accessibility bus too)
  # sees the run's own folders, never the caller's.
  export HOME="$scratch/home"
  export XDG_RUNTIME_DIR="$scratch/runtime"
  export XDG_DATA_HOME="$scratch/home/.local/share"
  export XDG_CONFIG_HOME="$scratch/home/.config"
  export XDG_CACHE_HOME="$scratch/home/.cache"
  unset DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL SSH_AUTH_SOCK WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS
  unset QT_QPA_PLATFORM

  # The X server, on the first free display (it writes the number when ready).
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$scratch/display" >"$out/xvfb.log" 2>&1 &
  xvfb=$!
  local waited
  for waited in $(seq 1 100); do
    [ -s "$scratch/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || { echo "e2e: Xvfb did not start (see $out/xvfb.log)" >&2; return 1; }
    sleep 0.1
  done
  [ -s "$scratch/display" ] || { echo "e2e: Xvfb gave no display within 10 s" >&2; return 1; }
  export DISPLAY=":$(tr -d '\n' <"$scratch/display")"

  # The session bus, and on it the accessibility bus, started the way a
  # desktop starts it: activated by the first request for its address.
  dbus-daemon --session --nofork --print-address 3 3>"$scratch/bus" >"$out/dbus.log" 2>&1 &
  bus=$!
  for waited in $(seq 1 100); do
    [ -s "$scratch/bus" ] && break
    kill -0 "$bus" 2>/dev/null || { echo "e2e: the session bus did not start (see $out/dbus.log)" >&2; return 1; }
    sleep 0.1
  done
  [ -s "$scratch/bus" ] || { echo "e2e: the session bus gave no address within 10 s" >&2; return 1; }
  DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$scratch/bus")"
  export DBUS_SESSION_BUS_ADDRESS
  if ! dbus-send --session --print-reply --reply-timeout=10000 --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress >"$scratch/a11y-address" 2>>"$out/dbus.log"; then
    echo "e2e: the accessibility bus did not start (at-spi-bus-launcher; see $out/dbus.log)" >&2
    return 1
  fi
  # Assistive technologies are on, as a screen reader turns them on.
  dbus-send --session --print-reply --reply-timeout=10000 --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true \
    >/dev/null 2>>"$out/dbus.log" || { echo "e2e: the accessibility bus refused to be enabled" >&2; return 1; }

  # The demo printers (their own print server under the run's folder).
  if ! dev_printer_start "$scratch" 2>"$out/printers.log"; then
    echo "e2e: the demo printers did not start (see $out/printers.log)" >&2
    return 1
  fi
  if [ -z "${CUPS_SERVER:-}" ]; then
    echo "e2e: the demo printers did not start: $(cat "$out/printers.log")" >&2
    return 1
  fi

  local status=0
  ZARVO_E2E_SANITIZED="$sanitized" "$python" "$root/tests/e2e/run_scenario.py" \
    --root "$root" --build "$build" --scenario "$name" --lang "$language" --out "$out" --scratch "$scratch" \
    || status=$?
  return "$status"
}

# shellcheck source=scripts/dev_printer.sh
. "$root/scripts/dev_printer.sh"
if [ "$sanitized" -eq 1 ]; then
  # shellcheck source=scripts/sanitizer_env.sh
  . "$root/scripts/sanitizer_env.sh"
fi

failed=()
started=$(date +%s%N)
for name in "${scenarios[@]}"; do
  for language in "${langs[@]}"; do
    echo "==== e2e.$name.$language ($build)"
    one=$(date +%s%N)
    status=0
    (run_one "$name" "$language") || status=$?
    echo "==== e2e.$name.$language: $([ "$status" -eq 0 ] && echo passed || echo "FAILED (exit $status)")" \
      "in $(( ($(date +%s%N) - one) / 1000000 )) ms; evidence in $build/test-output/e2e/$name.$language/"
    [ "$status" -eq 0 ] || failed+=("e2e.$name.$language")
  done
done
echo "==== e2e: ${#scenarios[@]} scenario(s) x ${#langs[@]} language(s) in $(( ($(date +%s%N) - started) / 1000000 )) ms"
if [ ${#failed[@]} -gt 0 ]; then
  echo "E2E FAILED: ${failed[*]}" >&2
  exit 1
fi
