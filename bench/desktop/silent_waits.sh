#!/usr/bin/env bash
# How long a user waits with nothing on the screen: after Visualiza and after
# Imprime on the VEN122 window (every company, the whole period) of a demo
# database, the time until the progress window or the result (the preview,
# the print dialog) is seen, and the longest stretch with neither, each on a
# private X server without and with a window manager (openbox). Screen looks
# by window_watch (every 5 ms); the median of RUNS runs per case.
#   bench/desktop/silent_waits.sh [BUILD_DIR] [RUNS] [BASELINE_BUILD_DIR]
# With a baseline build (another checkout's build folder, its korva-host and
# module), both run side by side, interleaved, and the ratios are shown.
# KORVA_BENCH_SCALE (40000) sets the demo database's invoices (seed 5, made
# once in KORVA_BENCH_WORK, default /tmp/korva-bench-desktop); KORVA_BENCH_LOCALE
# (pt_BR.UTF-8) the session's locale.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-3}
baseline=${3:-}
scale=${KORVA_BENCH_SCALE:-40000}
work=${KORVA_BENCH_WORK:-/tmp/korva-bench-desktop}
watch="$build/bench/desktop/window_watch"
for t in "$build/host/korva-host/korva-host" "$watch" Xvfb xdotool openbox; do
  command -v "$t" >/dev/null || [ -x "$t" ] || { echo "$t is missing (targets korva-host ven122 window_watch; packages xvfb xdotool openbox)" >&2; exit 1; }
done
mkdir -p "$work"
db="$work/demo-s5-$scale.db"
[ -s "$db" ] || "$build/host/korva-host/korva-host" demo-db --force --seed 5 --scale "$scale" "$db" >/dev/null
export FONTCONFIG_FILE="$root/fonts/fonts.conf" KORVA_ROLE_PASSWORD= LANG=${KORVA_BENCH_LOCALE:-pt_BR.UTF-8} LC_ALL=${KORVA_BENCH_LOCALE:-pt_BR.UTF-8}

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

# A private X server on the first free display.
for n in $(seq 160 220); do
  [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] && continue
  Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
  export DISPLAY=:$n
  break
done

wm_pid=""
with_wm() {  # with_wm on|off
  if [ "$1" = on ] && [ -z "$wm_pid" ]; then
    openbox >/dev/null 2>&1 &
    wm_pid=$!
    pids+=($wm_pid)
    for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
  elif [ "$1" = off ] && [ -n "$wm_pid" ]; then
    kill "$wm_pid"; wait "$wm_pid" 2>/dev/null || true; wm_pid=""
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null || true
  fi
}

# One look: starts the window, fills the filters, presses KEY, watches for RESULT.
look() {  # look BUILD KEY RESULT -> "progress_ms result_ms longest_silence_ms"
  local b=$1 key=$2 result=$3 w=""
  "$b/host/korva-host/korva-host" run --db "$db" >"$work/run.log" 2>&1 &
  local host=$!
  for _ in $(seq 100); do w=$(xdotool search --onlyvisible --name '^VEN122' 2>/dev/null | head -1); [ -n "$w" ] && break; sleep 0.1; done
  sleep 0.5
  xdotool windowactivate --sync "$w" >/dev/null 2>&1 || xdotool windowfocus --sync "$w"
  xdotool key Home Tab; xdotool type --delay 20 01012000; xdotool key Tab
  xdotool type --delay 20 31122030; xdotool key Tab
  sleep 0.5
  "$watch" --seconds 60 "$key" "$result" >"$work/watch.txt" || true
  kill "$host" 2>/dev/null || true
  wait "$host" 2>/dev/null || true
  tail -1 "$work/watch.txt" | sed 's/[a-z_]*=//g'
}

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

printf "%-10s %-10s %-9s %12s %12s %12s\n" build wm action progress_ms result_ms silence_ms
for wm in off on; do
  with_wm $wm
  for action in "alt+v Visualiza" "alt+i Imprimir"; do
    set -- $action
    builds=("$build")
    [ -n "$baseline" ] && builds+=("$baseline")
    declare -A figures=()
    for _ in $(seq "$runs"); do
      for b in "${builds[@]}"; do
        figures[$b]+="$(look "$b" "$1" "$2")"$'\n'
      done
    done
    for b in "${builds[@]}"; do
      name=$([ "$b" = "$build" ] && echo build || echo baseline)
      p=$(printf "%s" "${figures[$b]}" | awk 'NF {print $1}' | median)
      r=$(printf "%s" "${figures[$b]}" | awk 'NF {print $2}' | median)
      s=$(printf "%s" "${figures[$b]}" | awk 'NF {print $3}' | median)
      printf "%-10s %-10s %-9s %12s %12s %12s\n" "$name" "$wm" "$2" "$p" "$r" "$s"
    done
    unset figures
  done
done
