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
  poppler-utils xvfb xauth xdotool x11-utils imagemagick
  postgresql-15 libpq-dev
  libreoffice-calc-nogui python3-openpyxl
  file lintian desktop-file-utils man-db
  locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The tests run in the users' locale (scripts/test.sh): generate it once.
if ! locale -a 2>/dev/null | grep -qix 'pt_BR\.utf-\?8'; then
  $SUDO sed -i 's/^# *\(pt_BR\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^pt_BR\.UTF-8 UTF-8' /etc/locale.gen || echo 'pt_BR.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen
fi
