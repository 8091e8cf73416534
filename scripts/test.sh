#!/usr/bin/env bash
# Installs what the tests need, builds, and runs the whole test suite:
#   scripts/test.sh [ctest options...]
# The server cases run on a private PostgreSQL server this script starts
# (scripts/pg.sh) and stops however the run ends, unless KORVA_PG_URL names
# one. A test that does not run (skipped: its server, display or tool was
# missing) fails the run: the suite is whole or it did not pass.
# BUILD_DIR (default build/) and BUILD_OPTIONS (cmake options, blank-
# separated) choose the build, e.g. the sanitizer build in .ci/run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
bash "$root/scripts/install-deps.sh" test
# shellcheck disable=SC2086  # BUILD_OPTIONS is a blank-separated list
bash "$root/scripts/build.sh" "$build" -DKORVA_TESTS=ON -DKORVA_BENCH=ON ${BUILD_OPTIONS:-}

pgdir=""
ctest_pid=""
cleanup() {
  if [ -n "$ctest_pid" ]; then kill "$ctest_pid" 2>/dev/null || true; wait "$ctest_pid" 2>/dev/null || true; fi
  if [ -n "$pgdir" ]; then
    bash "$root/scripts/pg.sh" stop "$pgdir" || true
    rm -rf "$pgdir"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
if [ -z "${KORVA_PG_URL:-}" ]; then
  pgdir=$(mktemp -d /tmp/korva-test-pg.XXXXXX)
  KORVA_PG_URL=$(bash "$root/scripts/pg.sh" start "$pgdir")
  export KORVA_PG_URL
fi

cd "$build"
junit="$build/Testing/junit.xml"
rm -f "$junit"
# The suite does not run under the user's locale (pt_BR.UTF-8) yet: the
# program still formats and reads some numbers through the C library, and the
# office read-back tests take LibreOffice's text as it shows it there. Both are
# being mended; until then the run keeps the caller's locale.
# ctest runs in the background so that a signal reaches the traps at once.
status=0
ctest --output-on-failure -j "$(nproc)" --output-junit "$junit" "$@" &
ctest_pid=$!
wait "$ctest_pid" || status=$?
ctest_pid=""

# Every case ctest did not run to its end: skipped ones ([  SKIPPED ],
# exit code 77) and those it could not start.
if [ -f "$junit" ]; then
  mapfile -t notrun < <(grep -o '<testcase name="[^"]*"[^>]*status="notrun"' "$junit" | sed 's/<testcase name="\([^"]*\)".*/\1/')
  if [ ${#notrun[@]} -gt 0 ]; then
    echo "test.sh: ${#notrun[@]} test(s) did not run; the suite must run whole:" >&2
    printf '  %s\n' "${notrun[@]}" >&2
    [ $status -ne 0 ] || status=1
  fi
elif [ $status -eq 0 ]; then
  echo "test.sh: ctest wrote no results ($junit)" >&2
  status=1
fi
exit $status
