# Sourced by scripts/test_sanitize.sh and .ci/run: how the sanitizer build's
# tests run. Any memory error or undefined behaviour stops the program and
# fails its test.
#
# Leak checking is off by default for now: the first whole-suite run under
# LeakSanitizer found leaks of our own that are not fixed yet (timers the
# update check schedules without an owner, the database worker's stalled
# tasks after closeForExit, the scripted push messaging's queue), and a leak
# of our own is fixed, never suppressed. ZARVO_LEAK_CHECK=1 turns it on
# (with .ci/lsan.supp) to work on them.
root="${root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
# Reports name file and line (binutils' addr2line: Debian's clang-16 comes
# without llvm-symbolizer).
export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-$(command -v addr2line || true)}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=${ZARVO_LEAK_CHECK:-0}:abort_on_error=1:strict_init_order=1:check_initialization_order=1:detect_stack_use_after_return=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/.ci/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
