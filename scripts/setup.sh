#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need,
# then the test-only Node packages of the realtime interop test.
# Idempotent: when everything is already present, apt and npm are not touched.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

packages=(
  # toolchain
  build-essential clang-16 libclang-rt-16-dev lld-16 cmake ninja-build ccache pkg-config git
  # the sanitizers' symbolizer (addr2line needs over a minute for the library's
  # sanitizer build; llvm-symbolizer reads it in about a second)
  llvm-16
  # Qt 6 and friends
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev qt6-websockets-dev
  qt6-multimedia-dev qt6-pdf-dev qcoro-qt6-dev qtkeychain-qt6-dev
  # libraries
  nlohmann-json3-dev libsqlite3-dev libssl-dev libxml2-dev libqrencode-dev
  libzxing-dev libphonenumber-dev libicu-dev
  librlottie-dev libsecp256k1-dev libcups2-dev zlib1g-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  dbus gnome-keyring libsecret-tools openssl
  default-jre-headless libsaxonhe-java libxml2-utils xsltproc python3-ecdsa
  zbar-tools poppler-utils sqlite3 xvfb xauth
  # an independent shaper the document tests compare the drawn Arabic against,
  # and the decompressor that gives it the bundled faces
  libharfbuzz-bin woff2
  # a private print server and its queues for the printing tests, PDF rewrites
  cups-daemon cups-client cups qpdf
  # the end-to-end scenarios: the accessibility bus, its Python client (role
  # and state numbers from pyatspi, the calls over python3-dbus), X input
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-dbus python3-xlib
  # the host's Windows layer cross-built, and its probe read back
  g++-mingw-w64-x86-64-posix python3-pefile
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
apt_updated=0
apt_install() {
  if [ "$apt_updated" -eq 0 ]; then
    $SUDO apt-get update -qq
    apt_updated=1
  fi
  $SUDO apt-get install -y -qq --no-install-recommends "$@"
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt_install "${missing[@]}"
fi

# Node and npm, for the realtime interop test only. Debian's packages are
# installed only when the commands are missing: a Node.js that brings its own
# npm conflicts with Debian's npm package.
if ! command -v node >/dev/null 2>&1; then
  echo "Installing: nodejs"
  apt_install nodejs
fi
if ! command -v npm >/dev/null 2>&1; then
  echo "Installing: npm"
  apt_install npm
fi

# The Pusher SDKs the interop test drives, exactly as the committed lockfile
# pins them (versions and integrity hashes), into the build folder; no
# package's install scripts run. When the registry cannot be reached the test
# is told why and skips; any other failure stops here.
node_src="$root/tests/core/networking/realtime/node"
node_dest="${ZARVO_BUILD_DIR:-$root/build}/realtime-node"
if [ -f "$node_dest/node_modules/.package-lock.json" ] && cmp -s "$node_src/package-lock.json" "$node_dest/package-lock.json"; then
  exit 0
fi
mkdir -p "$node_dest"
rm -rf "$node_dest/node_modules" "$node_dest/npm-unreachable"
cp "$node_src/package.json" "$node_src/package-lock.json" "$node_dest/"
if ! (cd "$node_dest" && npm ci --ignore-scripts --no-audit --no-fund >"$node_dest/npm.log" 2>&1); then
  if npm ping >/dev/null 2>&1; then
    echo "npm ci of the realtime test packages failed:" >&2
    cat "$node_dest/npm.log" >&2
    exit 1
  fi
  rm -rf "$node_dest/node_modules"
  echo "The npm registry could not be reached when scripts/setup.sh ran; see npm.log beside this file." \
    >"$node_dest/npm-unreachable"
  echo "npm registry unreachable: the realtime interop test will skip."
fi
