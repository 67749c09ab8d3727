#!/usr/bin/env bash
# How long the built program keeps its window from answering as a user opens each page and box
# for the first time, driven by real X input: the program starts cold in a fresh home holding a
# sample person on a virtual display (1600x1000) with a window manager (openbox), waits until its
# start's own work is done, then is clicked through the steps below by XTEST
# (bench/x_stall_probe.py). Per step: the longest time a ping of its window (every 10 ms,
# _NET_WM_PING, answered by its GUI thread) went unanswered from the click until the screen
# settled (XDAMAGE), the time to the page's last large screen update, the resident set after, and
# the GUI thread's processor time from the click until settled (what a loaded machine does not
# stretch). A stall over 100 ms is one a user notices.
#
#   bench/x_page_stalls.sh [runs] [name=program ...]
#       (default 3 runs of build/bin/kelmarith; the build folder is KELMARITH_BUILD_DIR)
#   bench/x_page_stalls.sh 4 before=../old/build/bin/kelmarith after=build/bin/kelmarith
# Several programs run in interleaved rounds (each once a round), so that a change in the
# machine's load falls on all of them alike; the load is printed with each round.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELMARITH_BUILD_DIR:-$top/build}"
source "$top/tools/virtual_display.sh"
runs="${1:-3}"
shift || true
programs=("$@")
((${#programs[@]})) || programs=("new=$build/bin/kelmarith")
size=1600x1000
# Before the first click: the start's own work after the first frame (pages made ahead, the
# readings decoded) is not a page's.
start_settle=4

# Each step: its name and its actions (X,Y of the display or key:NAME; the last is the one
# measured, those before it prepare it). The city chooser opens from the person form; the orbs
# page from the chart settings box, scrolled to its button; the designer from the print page.
steps=(
  "person-form|1463,948"
  "city-chooser|939,442"
  "city-chooser-closed|757,711"
  "person-form-closed|757,765"
  "forecast-reading|150,913"
  "aspects|236,913"
  "ephemeris-table|322,913"
  "ephemeris-graph|409,913"
  "map|495,913"
  "report-reading|581,913"
  "print-page|667,913"
  "designer|372,867"
  "designer-closed|566,948"
  "wheel|64,913"
  "chart-settings|1555,909"
  "orbs-page|790,500,5,30 900,579"
  "orbs-page-closed|1215,947"
  "chart-settings-closed|757,765"
)

start_session "$size"
work="$KELMARITH_WORK"
start_window_manager "$work/openbox.log"
results="$work/results"
: >"$results"
for run in $(seq "$runs"); do
  for named in "${programs[@]}"; do
    name="${named%%=*}"
    program="$(realpath "${named#*=}")"
    dir="$work/$name$run"
    write_sample_home "$dir/home" "$size"
    run_kelmarith "$dir" "$program"
    wait_first_frame "$dir" >/dev/null
    sleep "$start_settle"
    load="$(cut -d' ' -f1 /proc/loadavg)"
    DISPLAY="$VIRTUAL_DISPLAY" python3 "$top/bench/x_stall_probe.py" "$KELMARITH_PID" "${steps[@]}" >"$dir/steps" ||
      { echo "run $run of $name failed:" >&2; cat "$dir/steps" "$dir/stderr" >&2; exit 1; }
    stop_process "$KELMARITH_PID"
    KELMARITH_PID=""
    echo "run $run $name (load $load):" $(awk '{ printf "%s=%s ", $2, $4 }' "$dir/steps")
    awk -v name="$name" -v load="$load" '{ print name, $2, $4, $6, $8, $10, load }' "$dir/steps" >>"$results"
  done
done

echo
echo "$runs cold starts each; load now: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "per step: the longest unanswered ping of each run (ms), max; the GUI thread's processor time (median ms);"
echo "time to the last large update (median ms); resident set (max MB)"
awk '{ key = $2 SUBSEP $1
       if (!($2 in order)) { order[$2] = ++steps; step[steps] = $2 }
       if (!($1 in seen)) { seen[$1] = ++names; program[names] = $1 }
       stalls[key] = stalls[key] " " $3; shown[key] = shown[key] " " $4; cpu[key] = cpu[key] " " $6
       if (!(key in most) || $3 + 0 > most[key]) most[key] = $3 + 0
       if (!(key in rss) || $5 + 0 > rss[key]) rss[key] = $5 + 0 }
     function median(list,   values, n, j, k, swap) {
       n = split(list, values, " ")
       for (j = 1; j <= n; ++j) for (k = j + 1; k <= n; ++k)
         if (values[k] + 0 < values[j] + 0) { swap = values[j]; values[j] = values[k]; values[k] = swap }
       return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
     }
     END {
       for (i = 1; i <= steps; ++i)
         for (p = 1; p <= names; ++p) {
           key = step[i] SUBSEP program[p]
           printf "%-22s %-8s stall%s  max %4d   cpu %4.0f   shown %5.0f   rss %6.1f\n", (p == 1 ? step[i] : ""),
                  program[p], stalls[key], most[key], median(cpu[key]), median(shown[key]), rss[key]
         }
     }' "$results"
