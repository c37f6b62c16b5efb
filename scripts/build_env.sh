# Sourced by scripts/build.sh, test.sh and test_session.sh: the build folder
# and CMake settings they share, so the README's test command and CI take one
# path.
#
# ZARVO_SANITIZE=1 (or scripts/test.sh --sanitize) selects the sanitizer
# build: AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/; a list
# (ZARVO_SANITIZE=address) names the sanitizers. ZARVO_BUILD_DIR names another
# folder. Sets zarvo_build, zarvo_cmake_args and zarvo_sanitizers; the
# caller's own variables are left as they are.
zarvo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
case "${ZARVO_SANITIZE:-0}" in
  0 | "") zarvo_sanitizers="" ;;
  1) zarvo_sanitizers="address,undefined" ;;
  *) zarvo_sanitizers="$ZARVO_SANITIZE" ;;
esac
if [ -n "$zarvo_sanitizers" ]; then
  zarvo_build="${ZARVO_BUILD_DIR:-$zarvo_root/build-asan}"
  zarvo_cmake_args="-DZARVO_SANITIZE=$zarvo_sanitizers ${ZARVO_CMAKE_ARGS:-}"
else
  zarvo_build="${ZARVO_BUILD_DIR:-$zarvo_root/build}"
  zarvo_cmake_args="${ZARVO_CMAKE_ARGS:-}"
fi
