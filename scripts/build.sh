#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh [BUILD_DIR] [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
# ccache keeps its default cache in the home folder, so builds on the same
# machine (and CI runs after a session) reuse earlier work; paths are taken
# relative to the checkout so another clone of the same tree hits the cache.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
  -DKORVA_WERROR=$werror "$@" >/dev/null
# BUILD_TARGETS (blank-separated) limits the build to those targets.
if [ -n "${BUILD_TARGETS:-}" ]; then
  # shellcheck disable=SC2086
  cmake --build "$build" -j "$(nproc)" --target $BUILD_TARGETS
else
  cmake --build "$build" -j "$(nproc)"
fi
