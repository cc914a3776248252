#!/usr/bin/env bash
# Installs the Debian packages the project needs when they are missing.
# Needs root or sudo for apt-get.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite libqt6sql6-psql libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libssl-dev libcups2-dev libxlsxwriter-dev libsqlite3-dev
  postgresql postgresql-client cups cups-bsd cups-client socat openssl clang
  pcscd libpcsclite-dev vsmartcard-vpcd
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then SUDO="sudo"; else
    echo "Root or sudo is needed to install: ${missing[*]}" >&2; exit 1; fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
