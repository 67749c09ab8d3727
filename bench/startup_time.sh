#!/usr/bin/env bash
# Time from process start to the main window's first frame, on a virtual X display with
# Mesa's software OpenGL: each run starts the program in a fresh home holding a sample person.
#
#   bench/startup_time.sh [runs]     (default 7; build folder KELMARITH_BUILD_DIR, default build/)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELMARITH_BUILD_DIR:-$top/build}"
source "$top/tools/virtual_display.sh"
runs="${1:-7}"
size=1600x1000

start_session "$size"
work="$KELMARITH_WORK"

times=()
for run in $(seq "$runs"); do
  dir="$work/run$run"
  write_sample_home "$dir/home" "$size"
  start=$(date +%s%3N)
  run_kelmarith "$dir" "$build/bin/kelmarith"
  frame=$(wait_first_frame "$dir")
  times+=($((frame - start)))
  stop_process "$KELMARITH_PID"
  KELMARITH_PID=""
done

sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start to first frame (ms), $runs runs: ${times[*]}"
echo "min ${sorted[0]} ms, median ${sorted[$((runs / 2))]} ms, max ${sorted[$((runs - 1))]} ms"
