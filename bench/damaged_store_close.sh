#!/usr/bin/env bash
# Starts and closes the program on a damaged settings store, on a virtual X display, the way a
# user meets it: the store holding only an array size far beyond what the program writes, and a
# start after a settings save killed midway (an empty lock file beside the store). For each case,
# and for a sound store beside them: the time from process start to the first frame (the damage
# message answered as soon as it shows), the program's CPU time in the settling wait that follows
# (a calculation looping on the size would show as seconds of CPU), and the time from the close
# request (the window manager's close, tools/close_window.py) to the end of the process.
#
#   bench/damaged_store_close.sh [runs]    (default 3; build folder KELMARITH_BUILD_DIR, default build/)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELMARITH_BUILD_DIR:-$top/build}"
source "$top/tools/virtual_display.sh"
source "$top/bench/proc_ticks.sh"
runs="${1:-3}"
size=1600x1000
settle=2
title="Quibex Kelmarith"
ticks_per_second=$(getconf CLK_TCK)

# prepare_case CASE HOME: the sample home, its store then damaged as CASE says.
prepare_case() {
  local store="$2/.config/Kelmarith/Kelmarith.conf"
  write_sample_home "$2" "$size"
  case "$1" in
    sound) ;;
    oversized-array) printf '[aspDescColor]\n0\\size=2147483647\n' >"$store" ;;
    empty-lock) : >"$store.lock" ;;
  esac
}

# message_shown: a window of the program smaller than the main window (which fills the screen)
# is on the display: the damage message, shown before the main window is made.
message_shown() {
  xwininfo -display "$VIRTUAL_DISPLAY" -root -tree 2>/dev/null \
    | awk -v title="\"$title\":" 'index($0, title) {
        for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9]+x[0-9]+[+-]/ && $i + 0 < 1000) found = 1
      } END { exit !found }'
}

# answer_messages_until_frame WORKDIR: closes the damage message as soon as it shows, then waits
# for the main window's first frame; prints its time.
answer_messages_until_frame() {
  local work="$1"
  for _ in $(seq 1000); do
    if grep -q 'first frame at' "$work/stderr"; then
      grep -o 'first frame at [0-9]*' "$work/stderr" | head -n1 | awk '{print $4}'
      return 0
    fi
    kill -0 "$KELMARITH_PID" 2>/dev/null || { echo "kelmarith ended early:" >&2; cat "$work/stderr" >&2; return 1; }
    if message_shown; then
      DISPLAY="$VIRTUAL_DISPLAY" python3 "$top/tools/close_window.py" "$title" >/dev/null 2>&1 || true
    fi
    sleep 0.02
  done
  echo "no frame within 20 s" >&2
  return 1
}

# close_and_tell_when: sends the close request to the main window; prints when it was sent (ms
# since the epoch).
close_and_tell_when() {
  DISPLAY="$VIRTUAL_DISPLAY" python3 -c '
import sys, time
sys.path.insert(0, sys.argv[1])
import close_window
close_window.main(sys.argv[2])
print(int(time.time() * 1000))' "$top/tools" "$title"
}

start_session "$size"
work="$KELMARITH_WORK"
for name in sound oversized-array empty-lock; do
  for run in $(seq "$runs"); do
    dir="$work/$name$run"
    prepare_case "$name" "$dir/home"
    start=$(date +%s%3N)
    run_kelmarith "$dir" "$build/bin/kelmarith"
    frame=$(answer_messages_until_frame "$dir")
    sleep "$settle"
    cpu=$(stat_ticks "/proc/$KELMARITH_PID/stat")
    # The close request's moment is taken after it is sent, in the tool's own process: starting
    # Python alone takes seconds on a loaded machine.
    asked=$(close_and_tell_when)
    status=0
    wait "$KELMARITH_PID" || status=$?
    ended=$(date +%s%3N)
    KELMARITH_PID=""
    awk -v name="$name" -v run="$run" -v first=$((frame - start)) -v cpu="$cpu" -v hz="$ticks_per_second" \
        -v settle="$settle" -v closing=$((ended - asked)) -v status="$status" 'BEGIN {
      printf "%-16s run %d: first frame %5d ms, CPU %.2f s by %d s after it, close to exit %5d ms, exit code %d\n",
             name, run, first, cpu / hz, settle, closing, status
    }'
  done
done
