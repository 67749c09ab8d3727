#!/usr/bin/env bash
# What the program costs while nobody touches it: the wheel page with the live clock running, on
# a virtual X display with Mesa's software OpenGL. After the first frame and a settling wait, the
# program's CPU time (user + system, all its threads, from /proc) and the frames the scene graph
# renders are counted for a while; the clock ticks once a second, so frames per second are frames
# per tick.
#
#   bench/idle_cpu.sh [seconds] [runs]    (default 60 s, 1 run; build folder KELMARITH_BUILD_DIR)
#   EXTRA_SETTINGS=$'[NatalChart]\nindexTypeNatal=3' bench/idle_cpu.sh    (two rings: natal and transits)
#   KELMARITH_DISPLAY=:105 bench/idle_cpu.sh                              (a fixed display number)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELMARITH_BUILD_DIR:-$top/build}"
source "$top/tools/virtual_display.sh"
source "$top/bench/proc_ticks.sh"
seconds="${1:-60}"
runs="${2:-1}"
size=1600x1000
settle=5
ticks_per_second=$(getconf CLK_TCK)


# Frames rendered so far: the scene graph's render loop, OpenGL or software, logs one timing line
# per frame.
frames_so_far() {
  grep -ci 'frame rendered' "$1/stderr" || true
}

start_session "$size"
work="$KELMARITH_WORK"
for run in $(seq "$runs"); do
  dir="$work/run$run"
  write_sample_home "$dir/home" "$size"
  if [[ -n "${EXTRA_SETTINGS:-}" ]]; then
    printf '%s\n' "$EXTRA_SETTINGS" >>"$dir/home/.config/Kelmarith/Kelmarith.conf"
  fi
  QSG_RENDER_TIMING=1 KELMARITH_LOGGING_RULES="qt.scenegraph.time.renderloop=true" run_kelmarith "$dir" "$build/bin/kelmarith"
  wait_first_frame "$dir" >/dev/null
  sleep "$settle"
  cpu_before=$(stat_ticks "/proc/$KELMARITH_PID/stat")
  frames_before=$(frames_so_far "$dir")
  start=$(date +%s%N)
  sleep "$seconds"
  cpu_after=$(stat_ticks "/proc/$KELMARITH_PID/stat")
  frames_after=$(frames_so_far "$dir")
  elapsed_ns=$(($(date +%s%N) - start))
  stop_process "$KELMARITH_PID"
  KELMARITH_PID=""
  awk -v cpu=$((cpu_after - cpu_before)) -v hz="$ticks_per_second" -v ns="$elapsed_ns" \
      -v frames=$((frames_after - frames_before)) -v run="$run" 'BEGIN {
    s = ns / 1e9
    printf "run %d: %.1f s, CPU %.2f %% of a core, %d frames, %.2f frames per tick\n", run, s, 100 * cpu / hz / s, frames, frames / s
  }'
done
