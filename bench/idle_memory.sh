#!/usr/bin/env bash
# Whether the program's memory stays put while nobody touches it: the wheel page with the live
# clock running (a new chart every second), on a virtual X display with the program's software
# scene graph, in a fresh home holding a sample person. After the first frame and a settling
# wait the resident set (VmRSS from /proc) and the thread count are read every interval; the
# last line gives the growth over the whole run.
#
#   bench/idle_memory.sh [minutes] [interval seconds]    (default 30 min, every 60 s; build
#                                                        folder KELMARITH_BUILD_DIR)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELMARITH_BUILD_DIR:-$top/build}"
source "$top/tools/virtual_display.sh"
minutes="${1:-30}"
interval="${2:-60}"
size=1600x1000
settle=20

status_field() {
  awk -v field="$2:" '$1 == field { print $2 }' "/proc/$1/status"
}

start_session "$size"
work="$KELMARITH_WORK"
write_sample_home "$work/home" "$size"
run_kelmarith "$work" "$build/bin/kelmarith"
wait_first_frame "$work" >/dev/null
sleep "$settle"
first=$(status_field "$KELMARITH_PID" VmRSS)
start=$(date +%s)
end=$((start + minutes * 60))
now=$start
while :; do
  awk -v s=$((now - start)) -v kb="$(status_field "$KELMARITH_PID" VmRSS)" -v first="$first" \
      -v threads="$(status_field "$KELMARITH_PID" Threads)" 'BEGIN {
    printf "%6d s  %7.1f MB  %+6.1f MB  %3d threads\n", s, kb / 1024, (kb - first) / 1024, threads
  }'
  ((now < end)) || break
  sleep $((interval < end - now ? interval : end - now))
  now=$(date +%s)
done
last=$(status_field "$KELMARITH_PID" VmRSS)
awk -v first="$first" -v last="$last" -v m="$minutes" 'BEGIN {
  printf "idle on the wheel page for %d min: %.1f MB -> %.1f MB, growth %+.2f MB\n", m, first / 1024, last / 1024, (last - first) / 1024
}'
