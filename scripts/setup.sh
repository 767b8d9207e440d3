#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Idempotent and silent when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache clang-format pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-psql libqt6sql6-odbc
  unixodbc unixodbc-dev odbc-postgresql
  postgresql postgresql-contrib libpq-dev
  libzint-dev libxlsxwriter-dev qt6-charts-dev libqt6opengl6-dev qt6-networkauth-dev
  liborcus-dev libixion-dev libboost-dev libfreexl-dev
  libzxing-dev poppler-utils unzip zip zlib1g-dev
  xvfb xauth imagemagick fonts-dejavu-core
  libsaxonhe-java default-jre-headless
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
