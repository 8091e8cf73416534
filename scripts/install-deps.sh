#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the demo and the fonts need.
# Idempotent: packages already present are skipped without touching the network.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  clang libclang-rt-14-dev clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3
  libcairo2-dev libpango1.0-dev libgtk-3-dev libgdk-pixbuf-2.0-dev
  libxlsxwriter-dev libcups2-dev cups cups-client cups-bsd
  fonts-liberation fonts-liberation2 fonts-dejavu-core fontconfig
  poppler-utils xvfb xauth xdotool x11-utils imagemagick openbox libxtst-dev
  postgresql-15 libpq-dev
  libreoffice-calc-nogui python3-openpyxl
  file lintian desktop-file-utils man-db
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
