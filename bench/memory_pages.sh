#!/usr/bin/env bash
# What the program holds in memory as a user opens its pages: the resident set (VmRSS from
# /proc) after the start on the wheel page and after each page has been opened once, in the
# order below, on a virtual X display (1600x1000, the program's software scene graph) in a fresh
# home holding a sample person. The pages and boxes are reached by clicks at their buttons'
# places, as a user reaches them (the orbs page from the chart settings box, scrolled to its
# button). The bare Qt Quick window (target minimal_quick_window, the yardstick of the
# start and idle benchmarks) is measured in the same run, as the floor of what any such window
# holds.
#
#   bench/memory_pages.sh [settle seconds]    (default 4; build folder KELMARITH_BUILD_DIR)
#   SHOTS=folder bench/memory_pages.sh        (also a picture of the display after each step)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELMARITH_BUILD_DIR:-$top/build}"
source "$top/tools/virtual_display.sh"
settle="${1:-4}"
size=1600x1000

# Each step: its name and the points clicked (blank-separated X,Y of the display, 1600x1000).
# The city chooser is opened from the person form and both are cancelled.
steps=(
  "city chooser|1463,948 939,442 757,711 757,765"
  "forecast (reading)|150,913"
  "aspects|236,913"
  "ephemeris table|322,913"
  "ephemeris graph|409,913"
  "map|495,913"
  "report (reading)|581,913"
  "print page|667,913"
  "wheel again|64,913"
  "chart settings box|1555,909"
  "orbs page|790,500,5,30 900,579"
  "orbs page closed|1215,947"
  "chart settings closed|757,765"
)

rss_kb() {
  awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"
}

threads() {
  awk '/^Threads:/ { print $2 }' "/proc/$1/status"
}

shot() {
  [[ -n "${SHOTS:-}" ]] || return 0
  mkdir -p "$SHOTS"
  DISPLAY="$VIRTUAL_DISPLAY" XDG_RUNTIME_DIR="$(runtime_dir "$work")" "$build/bin/grab_screen" "$SHOTS/$1.png" >/dev/null
}

report() {
  awk -v name="$1" -v kb="$2" -v before="$3" -v threads="$4" 'BEGIN {
    printf "%-22s %7.1f MB  %+6.1f MB  %3d threads\n", name, kb / 1024, (kb - before) / 1024, threads
  }'
}

start_session "$size"
work="$KELMARITH_WORK"

# The floor: the bare window alone on the display.
minimal=0
if [[ -x "$build/bin/minimal_quick_window" ]]; then
  mkdir -p "$work/minimal"
  env HOME="$work/minimal" DISPLAY="$VIRTUAL_DISPLAY" "$build/bin/minimal_quick_window" \
    >"$work/minimal/stdout" 2>"$work/minimal/stderr" &
  KELMARITH_PID=$!
  wait_first_frame "$work/minimal" >/dev/null
  sleep "$settle"
  minimal=$(rss_kb "$KELMARITH_PID")
  report "minimal Qt Quick window" "$minimal" 0 "$(threads "$KELMARITH_PID")"
  stop_process "$KELMARITH_PID"
  KELMARITH_PID=""
else
  echo "minimal Qt Quick window: not built (target minimal_quick_window)"
fi

write_sample_home "$work/home" "$size"
run_kelmarith "$work" "$build/bin/kelmarith"
wait_first_frame "$work" >/dev/null
sleep "$settle"
start=$(rss_kb "$KELMARITH_PID")
report "start (wheel)" "$start" "$minimal" "$(threads "$KELMARITH_PID")"
shot "0-start"
previous=$start
n=0
for step in "${steps[@]}"; do
  name="${step%%|*}"
  # shellcheck disable=SC2086 # one argument per point
  DISPLAY="$VIRTUAL_DISPLAY" python3 "$top/tools/click_screen.py" ${step#*|}
  sleep "$settle"
  now=$(rss_kb "$KELMARITH_PID")
  report "$name" "$now" "$previous" "$(threads "$KELMARITH_PID")"
  n=$((n + 1))
  shot "$n-${name// /-}"
  previous=$now
done
awk -v kb="$previous" -v start="$start" -v minimal="$minimal" 'BEGIN {
  printf "every page opened: %.1f MB (start %.1f MB, minimal window %.1f MB)\n", kb / 1024, start / 1024, minimal / 1024
}'
