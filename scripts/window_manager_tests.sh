#!/usr/bin/env bash
# Runs the main-window suites that depend on a window manager on a virtual X display with openbox,
# as a user's desktop runs the program: framed, placed, maximized and activated by the manager.
# The offscreen platform of the other runs has none of that.
#
#   scripts/window_manager_tests.sh [WIDTHxHEIGHT] [suite ...]
#
# Default size 1920x1080, default suites tst_keyboard and tst_mainwindow. The build folder is
# KELMARITH_BUILD_DIR (default build/). Each suite runs in a throw-away home of its own; the
# exit status is that of the first suite that failed. Ends with 77 (skipped) when Xvfb or
# openbox is missing.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELMARITH_BUILD_DIR:-$top/build}"
source "$top/tools/virtual_display.sh"

size="1920x1080"
if [[ "${1:-}" =~ ^[0-9]+x[0-9]+$ ]]; then
  size="$1"
  shift
fi
suites=("$@")
((${#suites[@]})) || suites=(tst_keyboard tst_mainwindow)

for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (packages.txt)"; exit 77; }
done

start_session "$size"
start_window_manager "$KELMARITH_WORK/openbox.log"

status=0
for suite in "${suites[@]}"; do
  home="$KELMARITH_WORK/testhome/$suite"
  mkdir -p "$home/tmp"
  echo "== $suite on $VIRTUAL_DISPLAY ($size) with openbox"
  if ! env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" TMPDIR="$home/tmp" \
      XDG_RUNTIME_DIR="$(runtime_dir "$home")" KELMARITH_SOURCE_DIR="$top" \
      DISPLAY="$VIRTUAL_DISPLAY" QT_QPA_PLATFORM=xcb LC_ALL=C "$build/bin/$suite"; then
    ((status)) || status=1
  fi
done
exit "$status"
