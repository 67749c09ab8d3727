# Shared by the scripts that run Kelmarith on a virtual X display (source it, bash only).

# start_virtual_display WIDTHxHEIGHT LOGFILE: starts Xvfb on a free display number (on
# KELMARITH_DISPLAY, e.g. ":105", when that is set) and sets VIRTUAL_DISPLAY (":N") and
# VIRTUAL_DISPLAY_PID. Xvfb picks the free number itself and names it once it listens: two runs
# that start at once on one machine never both take the number they each found free.
start_virtual_display() {
  local size="$1" log="$2" number_file="$2.display"
  VIRTUAL_DISPLAY=""
  if [[ -n "${KELMARITH_DISPLAY:-}" ]]; then
    Xvfb "$KELMARITH_DISPLAY" -screen 0 "${size}x24" -nolisten tcp >"$log" 2>&1 &
  else
    : >"$number_file"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$number_file" >"$log" 2>&1 &
  fi
  VIRTUAL_DISPLAY_PID=$!
  for _ in $(seq 100); do
    if [[ -n "${KELMARITH_DISPLAY:-}" ]]; then
      [[ -e "/tmp/.X11-unix/X${KELMARITH_DISPLAY#:}" ]] && VIRTUAL_DISPLAY="$KELMARITH_DISPLAY"
    elif [[ -s "$number_file" ]]; then
      VIRTUAL_DISPLAY=":$(head -n1 "$number_file")"
    fi
    [[ -n "$VIRTUAL_DISPLAY" ]] && return 0
    kill -0 "$VIRTUAL_DISPLAY_PID" 2>/dev/null || break
    sleep 0.05
  done
  echo "Xvfb did not come up:" >&2
  cat "$log" >&2
  return 1
}

# start_window_manager LOGFILE: starts openbox on VIRTUAL_DISPLAY, as a desktop has a window
# manager that frames, places, maximizes and activates windows; sets WINDOW_MANAGER_PID. Waits
# until openbox has taken the display (it names itself on the root window).
start_window_manager() {
  local log="$1"
  WINDOW_MANAGER_PID=""
  command -v openbox >/dev/null || { echo "openbox is not installed (packages.txt)" >&2; return 1; }
  mkdir -p "$KELMARITH_WORK/openbox-home"
  HOME="$KELMARITH_WORK/openbox-home" DISPLAY="$VIRTUAL_DISPLAY" openbox --sm-disable >"$log" 2>&1 &
  WINDOW_MANAGER_PID=$!
  for _ in $(seq 100); do
    DISPLAY="$VIRTUAL_DISPLAY" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$WINDOW_MANAGER_PID" 2>/dev/null || break
    sleep 0.05
  done
  echo "openbox did not come up on $VIRTUAL_DISPLAY:" >&2
  cat "$log" >&2
  return 1
}

# write_sample_home HOME WIDTHxHEIGHT: a home whose settings have seen this version (no
# quick-start question) with a window that filled the screen, and a person with a birth place.
# With KELMARITH_SAMPLE_LAYOUT set to a reading layout file, the home holds it in its layouts
# folder and has it chosen, as the home of a user who was sent it and copied it there.
write_sample_home() {
  local home="$1" size="$2"
  local data="$home/.local/share/Kelmarith/Kelmarith"
  mkdir -p "$home/.config/Kelmarith" "$data"
  # Without a window manager a maximized start would keep the minimum size.
  printf '[system]\ngeometry=@Rect(0 0 %s %s)\nprevMajorVersionProgram=2\n' "${size%x*}" "${size#*x}" \
    >"$home/.config/Kelmarith/Kelmarith.conf"
  cat >"$data/userData.ast" <<'INI'
[personalData]
size=1
1\name=Ada Lovelace
1\date=1815-12-10
1\time=13:00:00
1\latitudeData=51.50853
1\latitudeSide=0
1\longditudeData=0.12574
1\longditudeSide=0
1\country=United Kingdom
1\region=England
1\city=London
1\timeZone=Europe/London
1\isEnabled=true
1\indexCountry=0
1\indexRegion=0
1\indexCity=0
1\autoDst=true
1\utc=0
1\useUtc=false

[partnersData]
size=0

[localData]
usePersonalData=true
name=
date=2000-01-01
time=12:00:00
latitudeData=51.50853
latitudeSide=0
longditudeData=0.12574
longditudeSide=0
country=United Kingdom
region=England
city=London
timeZone=Europe/London
isEnabled=true
indexCountry=0
indexRegion=0
indexCity=0
autoDst=true
utc=0
useUtc=false
INI
  if [[ -n "${KELMARITH_SAMPLE_LAYOUT:-}" ]]; then
    mkdir -p "$home/Documents/Kelmarith"
    cp "$KELMARITH_SAMPLE_LAYOUT" "$home/Documents/Kelmarith/"
    printf '[settings]\nreadingLayoutFile=%s\n' "$(basename "$KELMARITH_SAMPLE_LAYOUT")" \
      >>"$home/.config/Kelmarith/Kelmarith.conf"
  fi
}

# runtime_dir WORKDIR: the program's runtime folder for WORKDIR (made when missing). It lies in
# memory, as a desktop session's runtime folder does (/run/user/ID): the lock the program takes
# there is flushed to its file system, which on a disk alone adds a tenth of a second to a start.
runtime_dir() {
  local run="$1/run"
  [[ -n "${KELMARITH_RUNTIME_BASE:-}" ]] && run="$KELMARITH_RUNTIME_BASE/$(basename "$1")"
  [[ -d "$run" ]] || mkdir -m 700 "$run"
  echo "$run"
}

# run_kelmarith WORKDIR PROGRAM: starts the program in WORKDIR's home on VIRTUAL_DISPLAY with
# its start-up timing logged to WORKDIR/stderr; sets KELMARITH_PID.
run_kelmarith() {
  local work="$1" program="$2" run
  mkdir -p "$work/tmp"
  run="$(runtime_dir "$work")"
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$work/home" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$run" \
    DISPLAY="$VIRTUAL_DISPLAY" QT_LOGGING_RULES="kelmarith.startup.debug=true${KELMARITH_LOGGING_RULES:+;$KELMARITH_LOGGING_RULES}" \
    "$program" >"$work/stdout" 2>"$work/stderr" &
  KELMARITH_PID=$!
}

# wait_first_frame WORKDIR: waits up to 20 s for the first frame; prints its time (ms since the epoch).
wait_first_frame() {
  local work="$1" line
  for _ in $(seq 400); do
    line="$(grep -o 'first frame at [0-9]*' "$work/stderr" || true)"
    if [[ -n "$line" ]]; then
      echo "${line##* }"
      return 0
    fi
    kill -0 "$KELMARITH_PID" 2>/dev/null || { echo "kelmarith ended early:" >&2; cat "$work/stderr" >&2; return 1; }
    sleep 0.02
  done
  echo "no frame within 20 s" >&2
  return 1
}

# stop_process PID: ends a process this script started (nothing for an empty PID).
stop_process() {
  [[ -n "${1:-}" ]] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# start_session WIDTHxHEIGHT: a throw-away work folder (KELMARITH_WORK) and a virtual display;
# when the script ends, the program if it was started, the display and the folder are gone.
start_session() {
  KELMARITH_WORK="$(mktemp -d)"
  KELMARITH_RUNTIME_BASE=""
  [[ -d /dev/shm && -w /dev/shm ]] && KELMARITH_RUNTIME_BASE="$(mktemp -d /dev/shm/kelmarith.XXXXXX)"
  VIRTUAL_DISPLAY_PID=""
  WINDOW_MANAGER_PID=""
  KELMARITH_PID=""
  trap end_session EXIT
  start_virtual_display "$1" "$KELMARITH_WORK/xvfb.log"
}

end_session() {
  stop_process "$KELMARITH_PID"
  stop_process "${WINDOW_MANAGER_PID:-}"
  stop_process "$VIRTUAL_DISPLAY_PID"
  rm -rf "$KELMARITH_WORK"
  [[ -z "${KELMARITH_RUNTIME_BASE:-}" ]] || rm -rf "$KELMARITH_RUNTIME_BASE"
}
