#!/usr/bin/env bash
# The main window against the least a Qt Quick window costs (bench/window/minimal_quick_window.cpp:
# software scene graph, a text changed once a second), in interleaved rounds on one virtual X
# display: per round each starts cold (the program in a fresh home holding a sample person) and
# its time from process start to first frame is taken, then each is left alone (the program on
# the wheel page with the live clock) and its CPU time (user + system, all threads, from /proc)
# and frames are counted for a while after a settling wait.
#
#   bench/bare_window.sh [rounds] [idle seconds]    (default 5 rounds, 30 s; build folder KELMARITH_BUILD_DIR)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELMARITH_BUILD_DIR:-$top/build}"
source "$top/tools/virtual_display.sh"
source "$top/bench/proc_ticks.sh"
rounds="${1:-5}"
seconds="${2:-30}"
size=1600x1000
settle=5
ticks_per_second=$(getconf CLK_TCK)

# One start and idle stretch of PROGRAM (the folder DIR holds its home and logs): prints
# "start_ms cpu_percent frames_per_second".
measure() {
  local dir="$1" program="$2" start frame cpu_before cpu_after frames_before frames_after begin elapsed_ns
  start=$(date +%s%3N)
  QSG_RENDER_TIMING=1 KELMARITH_LOGGING_RULES="qt.scenegraph.time.renderloop=true" run_kelmarith "$dir" "$program"
  frame=$(wait_first_frame "$dir") || return 1
  sleep "$settle"
  cpu_before=$(stat_ticks "/proc/$KELMARITH_PID/stat")
  frames_before=$(grep -ci 'frame rendered' "$dir/stderr" || true)
  begin=$(date +%s%N)
  sleep "$seconds"
  cpu_after=$(stat_ticks "/proc/$KELMARITH_PID/stat")
  frames_after=$(grep -ci 'frame rendered' "$dir/stderr" || true)
  elapsed_ns=$(($(date +%s%N) - begin))
  stop_process "$KELMARITH_PID"
  KELMARITH_PID=""
  awk -v ms=$((frame - start)) -v cpu=$((cpu_after - cpu_before)) -v hz="$ticks_per_second" -v ns="$elapsed_ns" \
      -v frames=$((frames_after - frames_before)) 'BEGIN {
    s = ns / 1e9
    printf "%d %.2f %.2f\n", ms, 100 * cpu / hz / s, frames / s
  }'
}

start_session "$size"
work="$KELMARITH_WORK"
: >"$work/figures"
for round in $(seq "$rounds"); do
  mkdir -p "$work/bare$round/home"
  figures=$(measure "$work/bare$round" "$build/bin/minimal_quick_window") || exit 1
  echo "bare $figures" >>"$work/figures"
  write_sample_home "$work/program$round/home" "$size"
  figures=$(measure "$work/program$round" "$build/bin/kelmarith") || exit 1
  echo "program $figures" >>"$work/figures"
  tail -2 "$work/figures" | sed "s/^/round $round: /"
done

echo "$rounds interleaved rounds, idle ${seconds} s each; load: $(cut -d' ' -f1-3 /proc/loadavg)"
awk '{ start[$1] = start[$1] " " $2; cpu[$1] = cpu[$1] " " $3; fps[$1] = fps[$1] " " $4
       sumStart[$1] += $2; sumCpu[$1] += $3; n[$1]++ }
     END {
       for (w in n) printf "%-8s start to first frame (ms):%s   idle CPU (%% of a core):%s   frames/s:%s\n", w, start[w], cpu[w], fps[w]
       printf "program / bare: start %.2f x, idle CPU %.2f x (means)\n",
              (sumStart["program"] / n["program"]) / (sumStart["bare"] / n["bare"]),
              (sumCpu["program"] / n["program"]) / (sumCpu["bare"] / n["bare"])
     }' "$work/figures"
