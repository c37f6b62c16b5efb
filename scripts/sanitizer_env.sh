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
# intercept_tls_get_addr=0: LLVM 16's runtime takes a thread's dynamic TLS
# block that happens to start 16 bytes past a page boundary (a malloc'd
# block, by chance) for one with the header glibc before 2.25 put in front,
# reads a bogus range from the two words before it, and the leak checker's
# tracer then faults at exit ("Tracer caught signal 11 ... LeakSanitizer has
# encountered a fatal error"), a check that never ran. glibc allocates those
# blocks with malloc, so uncaught they stay heap blocks the checker reaches
# through the thread's own TLS, as it reaches any other.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=${ZARVO_LEAK_CHECK:-1}:abort_on_error=1:strict_init_order=1:check_initialization_order=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/.ci/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
