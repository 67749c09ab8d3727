#!/usr/bin/env bash
# Cold starts of several programs in interleaved rounds on one virtual X display, each from
# process start to its first frame, the least a Qt Quick window costs among them
# (minimal_quick_window, named "bare"): per round each program starts once (the program in a
# fresh home holding a sample person) and is stopped at its first frame. For two builds of the
# program side by side with that yardstick:
#
#   bench/start_rounds.sh 16 bare=build/bin/minimal_quick_window before=../old/build/bin/kelmarith \
#       after=build/bin/kelmarith
#
# Prints each round, then per program the median and mean, and their ratio to "bare" when one
# is named so. Each program must log its first frame as the program does.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
source "$top/tools/virtual_display.sh"
rounds="${1:?rounds}"
shift
(($# > 0)) || { echo "name=program ... expected" >&2; exit 2; }
size=1600x1000

start_session "$size"
work="$KELMARITH_WORK"
: >"$work/figures"
programs=("$@")
for round in $(seq "$rounds"); do
  line=""
  # A start right after another start of the same files is faster (their pages are still warm), so
  # the order turns by one each round: every program follows every other equally often.
  for ((turn = 0; turn < ${#programs[@]}; ++turn)); do
    named="${programs[(round - 1 + turn) % ${#programs[@]}]}"
    name="${named%%=*}"
    program="$(realpath "${named#*=}")"
    dir="$work/$name$round"
    mkdir -p "$dir/home"
    [[ "$name" == bare ]] || write_sample_home "$dir/home" "$size"
    start=$(date +%s%3N)
    run_kelmarith "$dir" "$program"
    frame=$(wait_first_frame "$dir") || exit 1
    stop_process "$KELMARITH_PID"
    KELMARITH_PID=""
    line="$line $name=$((frame - start))"
  done
  echo "round $round:$line" | tee -a "$work/figures"
done

echo "$rounds interleaved rounds; load: $(cut -d' ' -f1-3 /proc/loadavg)"
awk '{ for (i = 3; i <= NF; ++i) { split($i, pair, "="); times[pair[1]] = times[pair[1]] " " pair[2]
                                    if (NR == 1) order[++count] = pair[1] } }
     function median(list,   values, n, j, k, swap) {
       n = split(list, values, " ")
       for (j = 1; j <= n; ++j) for (k = j + 1; k <= n; ++k)
         if (values[k] + 0 < values[j] + 0) { swap = values[j]; values[j] = values[k]; values[k] = swap }
       return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
     }
     function mean(list,   values, n, j, sum) {
       n = split(list, values, " "); for (j = 1; j <= n; ++j) sum += values[j]; return sum / n
     }
     END {
       for (i = 1; i <= count; ++i) {
         name = order[i]
         printf "%-8s start to first frame (ms): median %.0f, mean %.0f", name, median(times[name]), mean(times[name])
         if ("bare" in times && name != "bare")
           printf "; / bare: median %.2f x, mean %.2f x", median(times[name]) / median(times["bare"]),
                  mean(times[name]) / mean(times["bare"])
         printf "\n"
       }
     }' "$work/figures"
