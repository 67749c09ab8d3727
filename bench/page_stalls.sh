#!/usr/bin/env bash
# How long each page's first visit keeps the window from answering: the main window started cold
# in a fresh home on a virtual X display (the program's own look and scene-graph choice), then
# the personal page and its city chooser, the map, the ephemeris graph, the chart page, the
# report designer opened from it, the aspects page and its Calculate, the orbs page and a save of the map as PNG, one after another
# (bench/window/page_stall_tour.cpp). Per step, the longest stretch the GUI thread spent away
# from its event loop from the click until the page settled; a stall over 100 ms is one a user
# notices. Beside it, the GUI thread's processor time within that stall: the part a loaded
# machine does not add.
#
#   bench/page_stalls.sh [runs]     (default 5 cold starts; build folder KELMARITH_BUILD_DIR)
# The environment reaches the tour: QT_XCB_GL_INTEGRATION=xcb_glx gives the designer the OpenGL
# integration the program leaves out where it draws by software, for a comparison.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELMARITH_BUILD_DIR:-$top/build}"
source "$top/tools/virtual_display.sh"
runs="${1:-5}"
size=1600x1000

start_session "$size"
work="$KELMARITH_WORK"
results="$work/stalls"
: >"$results"
: >"$work/designer"
for run in $(seq "$runs"); do
  dir="$work/run$run"
  write_sample_home "$dir/home" "$size"
  mkdir -p "$dir/tmp"
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$dir/home" TMPDIR="$dir/tmp" XDG_RUNTIME_DIR="$(runtime_dir "$dir")" \
    DISPLAY="$VIRTUAL_DISPLAY" "$build/bin/page_stall_tour" "$dir/map.png" >"$dir/stdout" 2>"$dir/stderr" &
  KELMARITH_PID=$!
  wait "$KELMARITH_PID" || { echo "run $run failed:" >&2; cat "$dir/stdout" "$dir/stderr" >&2; exit 1; }
  KELMARITH_PID=""
  grep -q '^done' "$dir/stdout" || { echo "run $run did not finish:" >&2; cat "$dir/stdout" "$dir/stderr" >&2; exit 1; }
  awk -v run="$run" '/^stall/ { stall[$2] = $3 (NF > 3 ? "(never-ready)" : "") }
                     /^cpu/ { print run, $2, stall[$2], $3 }' "$dir/stdout" >>"$results"
  grep -h '^memory\|^opengl' "$dir/stdout" | sed "s/^/run $run: /" >>"$work/designer"
done

echo "longest GUI-thread stall per step (ms), $runs cold starts; load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "(in brackets: the GUI thread's processor time within it)"
awk '{ order[$2] = order[$2] ? order[$2] : ++steps; name[order[$2]] = $2; ms[$2] = ms[$2] " " $3 "(" $4 ")"
            if (!($2 in most) || $3 + 0 > most[$2]) most[$2] = $3 + 0 }
     END { for (i = 1; i <= steps; ++i) printf "%-18s%s   max %d\n", name[i], ms[name[i]], most[name[i]] }' "$results"
cat "$work/designer"
