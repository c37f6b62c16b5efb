# Sourced by scripts/test_sanitize.sh and .ci/run: how the sanitizer build's
# tests run. Any memory error, undefined behaviour or leak stops the program
# and fails its test.
#
# Leaks are checked (LeakSanitizer, at each test program's exit). A leak of
# our own is fixed, never suppressed: .ci/lsan.supp lists only memory that a
# library outside this project loses, each entry with its reason.
# ZARVO_LEAK_CHECK=0 turns the check off for a local run that hunts something
# else; CI always checks.
root="${root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
# Reports name file and line: llvm-symbolizer (setup.sh installs llvm-16).
# binutils' addr2line stays the fallback only: it reads the whole of the
# library's sanitizer build before its first answer, over a minute of one
# core, so a leak check that must name a frame there (a suppression by
# function) outlasts a test's or a program's shutdown.
export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-$(command -v /usr/lib/llvm-16/bin/llvm-symbolizer || command -v llvm-symbolizer-16 || command -v addr2line || true)}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=${ZARVO_LEAK_CHECK:-1}:abort_on_error=1:strict_init_order=1:check_initialization_order=1:detect_stack_use_after_return=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/.ci/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
