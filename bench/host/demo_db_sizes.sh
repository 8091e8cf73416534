#!/usr/bin/env bash
# Builds demo databases at several scales with korva-host demo-db and prints
# the generation time (elapsed and CPU) and file size of each. Two builds
# compare a change with its baseline (CPU seconds hold under load):
#   bench/host/demo_db_sizes.sh OLD_BUILD 100000; bench/host/demo_db_sizes.sh NEW_BUILD 100000
#   bench/host/demo_db_sizes.sh [BUILD_DIR] [SCALES...]   (default 1000 100000 1000000)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
shift || true
scales=("$@")
[ ${#scales[@]} -gt 0 ] || scales=(1000 100000 1000000)
tool="$build/host/korva-host/korva-host"
[ -x "$tool" ] || { echo "korva-host is not built in $build" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# CPU seconds (user + system) beside the elapsed ones: on a busy machine
# the elapsed time says more about the neighbours than about the program.
printf '%-10s %10s %12s %12s\n' invoices seconds cpu-seconds megabytes
for n in "${scales[@]}"; do
  db="$work/demo-$n.db"
  TIMEFORMAT='%R %U %S'
  times=$( { time KORVA_ROLE_PASSWORD= "$tool" demo-db --seed 1 --scale "$n" "$db" >/dev/null 2>&1; } 2>&1 )
  bytes=$(stat -c %s "$db")
  read -r real user sys <<<"$times"
  awk -v n="$n" -v r="$real" -v u="$user" -v s="$sys" -v b="$bytes" \
    'BEGIN { printf "%-10s %10.1f %12.1f %12.1f\n", n, r, u + s, b / 1048576 }'
  rm -f "$db"
done
