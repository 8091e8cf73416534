#!/usr/bin/env bash
# The main job end to end against drawing directly, in one run:
#  - the VEN122 report of a demo database (every company, the whole period,
#    one manifest per page, addresses shown) printed to a PDF file through
#    `korva-host run` and the module, as a user does it;
#  - the same rows of the same layout drawn straight onto a cairo PDF
#    surface with cairo's plain text calls (ven122_direct);
# interleaved RUNS times each: median wall time, best user CPU time, their
# ratios; the fixed cost of a run without rows; the first preview page on a
# larger database (ven122_first_page) and what the statement's ordering
# costs there (ven122_order_bench); peak memory of both and of a 10,000-page
# preview (report_bench memory).
#   bench/ven122/main_job.sh [BUILD_DIR] [RUNS]
# KORVA_BENCH_SCALE (10000) and KORVA_BENCH_FIRST_SCALE (100000) set the
# invoices of the two databases, made with seed 5 in KORVA_BENCH_WORK (a
# folder kept between runs, default /tmp/korva-bench-ven122).
# KORVA_BENCH_CALLGRIND=1 also counts the instructions of one run of each
# under valgrind --tool=callgrind (slow, but blind to other load).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-5}
scale=${KORVA_BENCH_SCALE:-10000}
firstScale=${KORVA_BENCH_FIRST_SCALE:-100000}
work=${KORVA_BENCH_WORK:-/tmp/korva-bench-ven122}
host="$build/host/korva-host/korva-host"
direct="$build/bench/ven122/ven122_direct"
first="$build/bench/ven122/ven122_first_page"
order="$build/bench/ven122/ven122_order_bench"
rbench="$build/bench/report/report_bench"
for t in "$host" "$direct" "$first" "$order" "$rbench"; do
  [ -x "$t" ] || { echo "$t is not built (targets korva-host ven122 ven122_direct ven122_first_page ven122_order_bench report_bench)" >&2; exit 1; }
done
export FONTCONFIG_FILE="$root/fonts/fonts.conf" KORVA_ROLE_PASSWORD=
mkdir -p "$work"

database() {  # database SCALE -> path, made once
  local db="$work/demo-s5-$1.db"
  [ -s "$db" ] || "$host" demo-db --force --seed 5 --scale "$1" "$db" >/dev/null
  echo "$db"
}
db=$(database "$scale")

# The user's steps: every company, the whole period, Imprime, print to a file.
script() {  # script FROM TO PDF
  cat <<EOF
pick cmbEmpresa 0
type edtDataInicial $1
type edtDataFinal $2
click B_Imprime
print file $3
click B_Sair
EOF
}
script 01/01/2000 31/12/2030 "$work/engine.pdf" > "$work/all.script"
script 01/01/1990 31/12/1990 "$work/empty.pdf" > "$work/empty.script"

engine() {  # engine SCRIPT -> "wall user sys maxrss_kb"
  /usr/bin/time -f '%e %U %S %M' -o "$work/time" env KORVA_UI_BACKEND=headless KORVA_UI_SCRIPT="$1" \
    KORVA_UI_TRANSCRIPT="$work/transcript.txt" "$host" run --db "$db" >/dev/null
  cat "$work/time"
}
drawn() {
  /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$direct" --db "$db" --out "$work/direct.pdf" >/dev/null
  cat "$work/time"
}

rm -f "$work/engine.pdf" "$work/direct.pdf"
: > "$work/engine.times"
: > "$work/direct.times"
: > "$work/empty.times"
for ((i = 0; i < runs; ++i)); do
  engine "$work/all.script" >> "$work/engine.times"
  drawn >> "$work/direct.times"
  engine "$work/empty.script" >> "$work/empty.times"
done
[ -s "$work/engine.pdf" ] || { echo "the report was not printed; see $work/transcript.txt" >&2; exit 1; }

pages() { pdfinfo "$1" | awk '/^Pages:/ {print $2}'; }
stats() {  # stats FILE -> "median_wall best_user peak_mb"
  sort -n -k1 "$1" | awk '{w[NR] = $1; u = (NR == 1 || $2 < u) ? $2 : u; m = $4 > m ? $4 : m}
    END {printf "%.3f %.3f %.1f", (NR % 2) ? w[(NR + 1) / 2] : (w[NR / 2] + w[NR / 2 + 1]) / 2, u, m / 1024}'
}
read -r ew eu em <<<"$(stats "$work/engine.times")"
read -r dw du dm <<<"$(stats "$work/direct.times")"
read -r zw zu zm <<<"$(stats "$work/empty.times")"

echo "VEN122 report, demo database seed 5, $scale invoices; $runs runs each, interleaved"
printf '  %-34s %5s pages, %6.2f MB\n' "engine (korva-host run)" "$(pages "$work/engine.pdf")" \
  "$(awk -v b="$(stat -c %s "$work/engine.pdf")" 'BEGIN {print b / 1048576}')"
printf '  %-34s %5s pages, %6.2f MB\n' "direct drawing (ven122_direct)" "$(pages "$work/direct.pdf")" \
  "$(awk -v b="$(stat -c %s "$work/direct.pdf")" 'BEGIN {print b / 1048576}')"
printf '  %-34s %8s %10s %9s\n' "" "wall (med)" "user (best)" "peak RSS"
printf '  %-34s %8.3f s %8.3f s %7.1f MB\n' "engine" "$ew" "$eu" "$em"
printf '  %-34s %8.3f s %8.3f s %7.1f MB\n' "direct drawing" "$dw" "$du" "$dm"
printf '  %-34s %8.3f s %8.3f s %7.1f MB\n' "engine, no rows (fixed cost)" "$zw" "$zu" "$zm"
awk -v ew="$ew" -v dw="$dw" -v eu="$eu" -v du="$du" \
  'BEGIN {printf "  ratio engine / direct: wall %.2fx (medians), user CPU %.2fx (best of each); target <= 1.0x\n", ew / dw, eu / du}'

if [ "${KORVA_BENCH_CALLGRIND:-0}" = 1 ]; then
  count() { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | awk '/Collected/ {gsub(",", "", $4); print $4}'; }
  ei=$(count env KORVA_UI_BACKEND=headless KORVA_UI_SCRIPT="$work/all.script" "$host" run --db "$db")
  di=$(count "$direct" --db "$db" --out "$work/direct.pdf")
  awk -v e="$ei" -v d="$di" 'BEGIN {printf "  instructions (callgrind): engine %.2fG, direct %.2fG, ratio %.2fx\n", e / 1e9, d / 1e9, e / d}'
fi

bigDb=$(database "$firstScale")
echo "First preview page, $firstScale invoices, every company, the whole period:"
echo "  $("$first" --db "$bigDb") (target < 300 ms and <= 0.05x)"
echo "The statement alone on that database, and with an index that serves its ORDER BY (best of 3):"
"$order" --db "$bigDb"
echo "Preview of 10,000 pages (report_bench memory):"
echo "  $("$rbench" memory 10000)"
