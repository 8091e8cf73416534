#!/usr/bin/env bash
# The first preview page of the load assembly report against all its pages,
# on the database file and on a PostgreSQL server, for the whole period and
# for one month: ven122_first_page run RUNS times each, interleaved, and the
# medians of the first page, of all pages and of their ratio.
#   bench/ven122/first_page.sh [--build DIR] [--runs N] [--file FILE] [--server URL]
#                              [--month DD/MM/YYYY-DD/MM/YYYY]
#                              [--baseline DIR [--baseline-file FILE] [--baseline-server URL]]
# --server names a login of an ERP user (postgresql://korva@host/db), as
# korva-host demo-db makes them; --baseline is the build folder of another
# checkout, run side by side with this one, on the same databases or on
# those its own korva-host demo-db built (--baseline-file, --baseline-server).
# Example, 100,000 invoices:
#   korva-host demo-db --scale 100000 /tmp/fp.db
#   korva-host demo-db --scale 100000 --force postgresql://postgres@%2Ftmp%2Fpg/korva
#   bench/ven122/first_page.sh --file /tmp/fp.db --server postgresql://korva@%2Ftmp%2Fpg/korva \
#     --month 01/11/2026-30/11/2026
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build
runs=5
file= server= month= baseline= bfile= bserver=
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --file) file=$2; shift 2 ;;
    --server) server=$2; shift 2 ;;
    --month) month=$2; shift 2 ;;
    --baseline) baseline=$2; shift 2 ;;
    --baseline-file) bfile=$2; shift 2 ;;
    --baseline-server) bserver=$2; shift 2 ;;
    *) echo "first_page.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -n "$file$server" ] || { echo "first_page.sh: give --file and/or --server" >&2; exit 2; }
builds=("$build")
[ -z "$baseline" ] || builds+=("$baseline")
for b in "${builds[@]}"; do
  [ -x "$b/bench/ven122/ven122_first_page" ] || { echo "ven122_first_page is not built in $b" >&2; exit 1; }
done

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

targets=()
[ -z "$file" ] || targets+=("file|$file|${bfile:-$file}")
[ -z "$server" ] || targets+=("server|$server|${bserver:-$server}")
periods=("whole period|")
[ -z "$month" ] || periods+=("${month}|--from ${month%-*} --to ${month#*-}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for t in "${targets[@]}"; do
  for p in "${periods[@]}"; do
    for ((i = 0; i < runs; i++)); do
      for k in "${!builds[@]}"; do
        db=$(echo "$t" | cut -d'|' -f$((k + 2)))
        # shellcheck disable=SC2086
        "${builds[$k]}/bench/ven122/ven122_first_page" --db "$db" ${p#*|} >>"$work/$k" 2>&1 ||
          { cat "$work/$k" >&2; exit 1; }
      done
    done
    for k in "${!builds[@]}"; do
      out=$work/$k
      first=$(sed -n 's/^first page painted \([0-9.]*\) ms.*/\1/p' "$out" | median)
      query=$(sed -n 's/.*the query.s first row \([0-9.]*\) ms.*/\1/p' "$out" | median)
      all=$(sed -n 's/.*pages generated \([0-9.]*\) ms.*/\1/p' "$out" | median)
      pages=$(sed -n 's/.*all \([0-9]*\) pages generated.*/\1/p' "$out" | tail -1)
      ratio=$(sed -n 's/.*first\/all \([0-9.]*\);.*/\1/p' "$out" | median)
      label=$([ "$k" = 0 ] && echo "this build" || echo "baseline")
      printf '%-6s %-24s %-10s first page %8.1f ms (query %8.1f), all %6s pages %9.1f ms, first/all %.3f  (medians of %d)\n' \
        "${t%%|*}" "${p%%|*}" "$label" "$first" "$query" "$pages" "$all" "$ratio" "$runs"
      : >"$out"
    done
  done
done
