#!/usr/bin/env bash
# Installs the Debian packages one job needs, and only those:
#   scripts/install-deps.sh [demo|package|test|fuzz|all]...   (default: all)
#   demo     building the programs and the module, and the demo's PDF tools
#   package  the same plus the package checks (lintian, hardening-check, AppStream)
#   test     the same plus the test suite's tools: GoogleTest, the PostgreSQL
#            server, LibreOffice, X, CUPS, the style checkers, the pt_BR locale
#   fuzz     clang and its fuzzing runtime
# Idempotent: packages already present are skipped without touching the network.
set -euo pipefail

BUILD=(
  build-essential cmake ninja-build ccache pkg-config git dpkg-dev
  libsqlite3-dev libpq-dev
  libcairo2-dev libpango1.0-dev libgtk-3-dev libgdk-pixbuf-2.0-dev
  libxlsxwriter-dev libcups2-dev
  fonts-liberation fonts-liberation2 fonts-dejavu-core fontconfig
)
DEMO=(poppler-utils)
PACKAGE=(file lintian desktop-file-utils man-db devscripts appstream)
TEST=(
  "${DEMO[@]}" "${PACKAGE[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format clang-tidy sqlite3 locales
  cups cups-client cups-bsd
  xvfb xauth xdotool x11-utils imagemagick openbox libxtst-dev
  postgresql-15
  libreoffice-calc-nogui python3-openpyxl
)
FUZZ=(clang libclang-rt-14-dev)

[ $# -gt 0 ] || set -- all
wanted=("${BUILD[@]}")
locale=no
for set in "$@"; do
  case $set in
    demo) wanted+=("${DEMO[@]}") ;;
    package) wanted+=("${PACKAGE[@]}") ;;
    test) wanted+=("${TEST[@]}"); locale=yes ;;
    fuzz) wanted+=("${FUZZ[@]}") ;;
    all) wanted+=("${TEST[@]}" "${FUZZ[@]}"); locale=yes ;;
    *) echo "usage: $0 [demo|package|test|fuzz|all]..." >&2; exit 2 ;;
  esac
done

# One query for all of them: what is installed among the wanted packages.
mapfile -t installed < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null |
  awk '$2 == "installed" {print $1}')
missing=()
for p in "${wanted[@]}"; do
  if ! printf '%s\n' "${installed[@]}" | grep -qxF "$p"; then missing+=("$p"); fi
done
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u | sed '/^$/d')

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The tests run under the user's locale (pt_BR.UTF-8).
if [ $locale = yes ] && ! locale -a 2>/dev/null | grep -qix 'pt_BR\.utf-\?8'; then
  $SUDO sed -i 's/^# *pt_BR.UTF-8/pt_BR.UTF-8/' /etc/locale.gen
  grep -q '^pt_BR\.UTF-8' /etc/locale.gen || echo 'pt_BR.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen
fi
