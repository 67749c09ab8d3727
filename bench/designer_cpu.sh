#!/usr/bin/env bash
# What the report designer costs: left open and untouched, and answering the pointer.
# Idle: the designer window (tools/show_designer: a page with every chart kind, data fields, a
# picture, the first chart selected) on a virtual X display; after a settling wait the CPU time
# of its GUI thread (user + system, from /proc/PID/task/PID/stat) is counted for a while.
# Edit: bench_designeredit, a click that selects and one drag step on a page with a wheel, a grid
# and a table, each timed from the event to the finished paint (offscreen).
#
#   bench/designer_cpu.sh [seconds] [runs]    (default 20 s, 1 run; build folder KELMARITH_BUILD_DIR)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELMARITH_BUILD_DIR:-$top/build}"
source "$top/tools/virtual_display.sh"
source "$top/bench/proc_ticks.sh"
seconds="${1:-20}"
runs="${2:-1}"
size=1920x1080
settle=5
ticks_per_second=$(getconf CLK_TCK)


start_session "$size"
work="$KELMARITH_WORK"
for run in $(seq "$runs"); do
  dir="$work/run$run"
  mkdir -p "$dir/home" "$dir/tmp"
  wait_ms=$(((settle + seconds + 5) * 1000))
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$dir/home" TMPDIR="$dir/tmp" DISPLAY="$VIRTUAL_DISPLAY" \
    SHOW_DESIGNER_WAIT="$wait_ms" "$build/bin/show_designer" "$dir/designer.png" 0 maximized \
    >"$dir/stdout" 2>"$dir/stderr" &
  KELMARITH_PID=$!
  for _ in $(seq 400); do
    grep -q '^entry' "$dir/stdout" 2>/dev/null && break
    sleep 0.05
  done
  sleep "$settle"
  cpu_before=$(stat_ticks "/proc/$KELMARITH_PID/task/$KELMARITH_PID/stat")
  start=$(date +%s%N)
  sleep "$seconds"
  cpu_after=$(stat_ticks "/proc/$KELMARITH_PID/task/$KELMARITH_PID/stat")
  elapsed_ns=$(($(date +%s%N) - start))
  stop_process "$KELMARITH_PID"
  KELMARITH_PID=""
  awk -v cpu=$((cpu_after - cpu_before)) -v hz="$ticks_per_second" -v ns="$elapsed_ns" -v run="$run" 'BEGIN {
    s = ns / 1e9
    printf "idle run %d: %.1f s, GUI thread %d ticks, %.2f %% of a core\n", run, s, cpu, 100 * cpu / hz / s
  }'
done

QT_QPA_PLATFORM=offscreen "$build/bin/bench_designeredit" --benchmark_repetitions="$runs" \
  --benchmark_min_time=2
