#!/usr/bin/env bash
# Builds demo databases at several scales with korva-host demo-db and prints
# the generation time and file size of each.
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
printf '%-10s %10s %12s\n' invoices seconds megabytes
for n in "${scales[@]}"; do
  db="$work/demo-$n.db"
  start=$(date +%s.%N)
  KORVA_ROLE_PASSWORD= "$tool" demo-db --seed 1 --scale "$n" "$db" >/dev/null 2>&1
  end=$(date +%s.%N)
  bytes=$(stat -c %s "$db")
  awk -v n="$n" -v s="$start" -v e="$end" -v b="$bytes" 'BEGIN { printf "%-10s %10.1f %12.1f\n", n, e - s, b / 1048576 }'
  rm -f "$db"
done
