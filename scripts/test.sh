#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite under pt_BR.UTF-8.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build"
cd "$root/build"
# In the users' locale, as their desktop sets it (decimal comma).
LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 ctest --output-on-failure -j "$(nproc)" "$@"
