#!/usr/bin/env bash
# Starts Kelmarith on a virtual X display and saves what the display shows as a PNG.
#
#   tools/screenshot.sh [--first-start] [out.png] [WIDTHxHEIGHT]
#
# The program runs in a throw-away home: with a sample person, or with --first-start as on a
# fresh machine. The build folder is KELMARITH_BUILD_DIR (default build/); it needs the targets
# kelmarith and grab_screen. SETTLE (seconds, default 1.5) is the wait after the first frame.
# EXTRA_SETTINGS (INI text) is added to the sample home's settings, e.g. a page's stored choices:
#   EXTRA_SETTINGS=$'[NatalChart]\nindexTypeNatal=3' tools/screenshot.sh transit.png
# CLICKS (blank-separated X,Y points of the display) are clicked in turn after the wait, to reach
# a page that only opens from a button, e.g. the chart settings behind the person panel's gear:
#   CLICKS="1554,909" tools/screenshot.sh settings.png      (1600x1000, scale 100%)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELMARITH_BUILD_DIR:-$top/build}"
source "$top/tools/virtual_display.sh"

first_start=0
if [[ "${1:-}" == "--first-start" ]]; then
  first_start=1
  shift
fi
out="$(realpath -m "${1:-$top/screenshot.png}")"
size="${2:-1600x1000}"

start_session "$size"
work="$KELMARITH_WORK"
if ((first_start)); then
  mkdir -p "$work/home"
else
  write_sample_home "$work/home" "$size"
  if [[ -n "${EXTRA_SETTINGS:-}" ]]; then
    printf '%s\n' "$EXTRA_SETTINGS" >>"$work/home/.config/Kelmarith/Kelmarith.conf"
  fi
fi
run_kelmarith "$work" "$build/bin/kelmarith"
wait_first_frame "$work" >/dev/null
sleep "${SETTLE:-1.5}"
if [[ -n "${CLICKS:-}" ]]; then
  # shellcheck disable=SC2086 # one argument per point
  DISPLAY="$VIRTUAL_DISPLAY" python3 "$top/tools/click_screen.py" $CLICKS
fi
DISPLAY="$VIRTUAL_DISPLAY" XDG_RUNTIME_DIR="$(runtime_dir "$work")" "$build/bin/grab_screen" "$out"
echo "$out"
