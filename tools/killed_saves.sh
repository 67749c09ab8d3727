#!/usr/bin/env bash
# Kills each writer of tools/save_loop in the middle of its saves KILLS times (default 200, each
# after 5-95 ms), waits until what they left is older than a minute, starts the program once on
# the same throw-away home (offscreen) and ends it as a desktop session does (SIGTERM). Then lists
# every file left in the writers' folders that is no file of the program's own; fails on any.
# Needs a build (build/bin); by hand: tools/killed_saves.sh [KILLS].
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$top/build/bin"
kills="${1:-200}"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run"
export QT_QPA_PLATFORM=offscreen LC_ALL=C
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
data="$XDG_DATA_HOME/Kelmarith/Kelmarith"
folders=("$data" "$home/Documents/Kelmarith" "$XDG_CONFIG_HOME/Kelmarith")

for writer in store userdata recent cities layouts; do
  for ((i = 0; i < kills; i++)); do
    "$bin/save_loop" "$writer" 2>/dev/null &
    pid=$!
    sleep "0.0$((RANDOM % 9))5"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
  done
done
echo "after $kills kills of each writer: $(find "${folders[@]}" -type f 2>/dev/null | wc -l) files"
sleep 61
"$bin/kelmarith" >/dev/null 2>&1 &
pid=$!
sleep 8
kill -TERM "$pid"
wait "$pid" || true
left="$(find "${folders[@]}" -type f 2>/dev/null \
  | grep -vE '/(Kelmarith\.conf|userData\.ast|recentData|owncity\.cast|A\.quenrod)$|\.damaged(-?[0-9]+)?$' || true)"
echo "after a start: $(find "${folders[@]}" -type f 2>/dev/null | wc -l) files"
if [[ -n "$left" ]]; then
  echo "left behind:"
  echo "$left"
  exit 1
fi
echo "no temporary file left"
