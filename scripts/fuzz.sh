#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for N seconds (default 30).
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-30}
build="$root/build-fuzz"
# Only the fuzz targets are built here; warnings are the gcc builds' business.
targets=$(cd "$root/fuzz" && for d in */; do [ -f "$d/CMakeLists.txt" ] && echo "fuzz_${d%/}"; done | tr '\n' ' ')
CI= CC=clang CXX=clang++ BUILD_TYPE=RelWithDebInfo BUILD_TARGETS="$targets" bash "$root/scripts/build.sh" "$build" \
  -DKORVA_FUZZ=ON -DKORVA_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
shopt -s nullglob
# The seeds that live elsewhere in the tree are taken from their one copy at
# run time: the report statement the host keeps (as written and with the
# line ends of the system it came from) and every window definition.
seed_corpus() {
  local target=$1 work=$2 f
  case $target in
    sqlparser)
      cp "$root/tests/host/data/ven122_relatorio.sql" "$work/ven122_relatorio.sql"
      sed 's/$/\r/' "$root/tests/host/data/ven122_relatorio.sql" > "$work/ven122_relatorio_crlf.sql"
      ;;
    dfm)
      while IFS= read -r f; do cp "$f" "$work/$(basename "$f")"; done < <(cd "$root" && git ls-files -- '*.dfm' | sed "s|^|$root/|")
      ;;
  esac
}
found=0
for f in "$build"/fuzz/*/fuzz_*; do
  [ -x "$f" ] || continue
  found=1
  name=$(basename "$f")
  corpus="$root/fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  seed_corpus "${name#fuzz_}" "$work"
  echo "-- $name for ${secs}s"
  "$f" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$work" 2>&1 | tail -n 3
  rm -rf "$work"
done
[ $found -eq 1 ] || echo "no fuzz targets built"
