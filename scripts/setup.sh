#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Idempotent: when everything is already present, apt is not touched.
set -euo pipefail

packages=(
  # toolchain
  build-essential clang-16 libclang-rt-16-dev cmake ninja-build ccache pkg-config git
  # Qt 6 and friends
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev qt6-websockets-dev
  qt6-multimedia-dev qt6-pdf-dev qcoro-qt6-dev qtkeychain-qt6-dev
  # libraries
  nlohmann-json3-dev libsqlite3-dev libssl-dev libxml2-dev libqrencode-dev
  libzxing-dev libphonenumber-dev libicu-dev libcups2-dev libavahi-client-dev
  librlottie-dev libsecp256k1-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  dbus gnome-keyring libsecret-tools openssl
  default-jre-headless libsaxonhe-java libxml2-utils xsltproc python3-ecdsa
  zbar-tools poppler-utils sqlite3 xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
