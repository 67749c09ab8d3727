# Sourced by the whole-window benchmark scripts: CPU time from /proc, in clock ticks.

# User + system time of the stat file $1 (/proc/PID/stat for a process with all its threads,
# /proc/PID/task/TID/stat for one thread).
stat_ticks() {
  local fields
  read -r -a fields <"$1"
  # The name field may hold blanks; utime and stime are the 12th and 13th fields after it.
  local rest="${fields[*]}"
  rest="${rest##*) }"
  read -r -a fields <<<"$rest"
  echo $((fields[11] + fields[12]))
}
