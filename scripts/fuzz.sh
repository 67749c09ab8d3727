#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (clang, libFuzzer, sanitized) in the checking build
# (scripts/checking_build.sh, shared with scripts/sanitize.sh) and runs each for
# KELMARITH_FUZZ_SECONDS (20) on top of its corpus in fuzz/corpus/<target>. New inputs go to a
# scratch folder, so the corpus in the repository changes only by hand: an input that
# crashes a target is saved under the build folder's crashes/ and, once the fault is mended,
# belongs in that target's corpus as a regression case. Any crash fails the run.
# Called by test.sh in CI; by hand: scripts/fuzz.sh [target ...].
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/checking_build.sh"
top="$checking_top"
build="$checking_build"
seconds="${KELMARITH_FUZZ_SECONDS:-20}"

targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(fuzz_userdata fuzz_recentdata fuzz_import fuzz_settingsstore fuzz_reportstream fuzz_datafile
           fuzz_citytables fuzz_texts fuzz_barcodes fuzz_zonetable fuzz_reportfile fuzz_layoutfiles
           fuzz_owncities fuzz_updatereply fuzz_updatedownload fuzz_readingdatabases)
fi

configure_checking_build
cmake --build "$build" --target fuzzers -j"$(nproc)"

# libFuzzer catches the deadly signals itself and keeps the input that raised them.
# The checking build's options (scripts/checking_build.sh) hold here too, the cheap clearing of
# large blocks' shadow among them; the fuzz runs add theirs after them, and a later option wins.
# The quarantine of freed blocks (which finds a use after free) is held to 32 MB, more than an
# input of the seed corpora frees: at the default 256 MB each input's blocks came from memory
# not touched for hundreds of inputs, and the page faults and cache misses of that made the
# readers that parse and write settings files two to four times slower per input.
export ASAN_OPTIONS="$ASAN_OPTIONS:halt_on_error=1:detect_leaks=1:quarantine_size_mb=32"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$build/crashes"
# The scratch folder (the targets' home, their new inputs) lies in memory where there is one: the
# targets that save flush each file to the disk, which on a disk costs tens of milliseconds an
# input and held them to a few inputs a second.
scratch_base=/dev/shm
[[ -d "$scratch_base" && -w "$scratch_base" ]] || scratch_base="${TMPDIR:-/tmp}"
# One target runs per core (each libFuzzer run is a single thread), so a two-core CI runner spends
# half the wall time; each target still gets its full KELMARITH_FUZZ_SECONDS.
parallel="${KELMARITH_FUZZ_JOBS:-$(nproc)}"
# Runs one target and reports it; a crash leaves the target's name in the failed list.
fuzz_one() {
  local target="$1" scratch log status=0 runs
  scratch="$(mktemp -d "$scratch_base/kelmarith-fuzz.XXXXXX")"
  mkdir "$scratch/corpus" "$scratch/tmp"
  log="$build/crashes/$target.log"
  TMPDIR="$scratch/tmp" "$build/bin/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$target-" "$scratch/corpus" "$top/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  rm -rf "$scratch"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)"
  if ((status != 0)); then
    echo "$target: FAILED after ${runs:-?} runs (exit $status); see $log"
    tail -n 40 "$log"
    echo "$target" >>"$failed_list"
  else
    echo "$target: ${runs:-?} runs in ${seconds} s, no crash"
  fi
}
failed_list="$build/crashes/failed"
rm -f "$failed_list"
for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= parallel)); do
    wait -n || true
  done
  fuzz_one "$target" &
done
wait
failed=()
[[ -f "$failed_list" ]] && mapfile -t failed <"$failed_list"
if ((${#failed[@]})); then
  echo "fuzz targets that crashed: ${failed[*]}"
  exit 1
fi
