#!/usr/bin/env bash
# The main job: installs what is needed, builds, makes a demo database and
# produces the VEN122 load assembly report from it the way a user does -
# korva-host loads the module, opens the report window, and a scripted user
# fills the filters, presses Imprime and prints to demo-out/ven122.pdf.
# With a display, `korva-host run --db demo-out/demo.db` then opens the same
# window for you.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
bash "$root/scripts/install-deps.sh" demo
# Only what the demo runs: the host and the module, with their libraries.
BUILD_TARGETS="korva-host ven122" bash "$root/scripts/build.sh" "$build" -DKORVA_TESTS=OFF -DKORVA_BENCH=OFF
out=${DEMO_OUT:-$root/demo-out}
mkdir -p "$out"
out=$(cd "$out" && pwd)
host="$build/host/korva-host/korva-host"
db="$out/demo.db"
pdf="$out/ven122.pdf"

"$host" demo-db --force --seed 1 --scale "${DEMO_SCALE:-2000}" "$db"

script="$out/ven122.script"
sed "s|KORVA_DEMO_PDF|$pdf|" "$root/scripts/ven122-demo.script" > "$script"
rm -f "$pdf" "$out/transcript.txt"
FONTCONFIG_FILE="$root/fonts/fonts.conf" KORVA_UI_BACKEND=headless KORVA_UI_SCRIPT="$script" \
  KORVA_UI_TRANSCRIPT="$out/transcript.txt" "$host" run --db "$db"

[ -s "$pdf" ] || { echo "the report was not printed; see $out/transcript.txt" >&2; exit 1; }
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
echo "VEN122 report: $pdf ($pages pages)"
# sed reads to the end, so the pipe never breaks under pipefail (head would)
pdftotext -layout -l 1 "$pdf" - | sed -n 1,25p
