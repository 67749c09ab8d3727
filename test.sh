#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless. Each phase ends with a line
# "phase NAME: N s (CPU M s)", the figures a CI run is judged by; on a shared machine the CPU time
# (user and system, of everything the phase ran) says more than the wall time.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
# malloc asks for transparent huge pages for its heap (where the system grants them on request):
# the compilers, moc and the suites fill hundreds of megabytes each, and one fault a 2 MB page in
# place of one a 4 kB page took two thirds of moc's time and a tenth of a compile's on a virtual
# machine, where each fault is costly. Older C libraries ignore the setting.
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"
# The CPU seconds (user and system) of the finished children of this script's shell, from /proc.
children_cpu() {
  local stat fields
  stat="$(</proc/$$/stat)"
  read -r -a fields <<<"${stat##*) }"
  echo $(((fields[13] + fields[14]) / $(getconf CLK_TCK)))
}
# A phase that fails is named at the end and fails the run, but the phases after it still run, so one
# CI run shows every failure (a flaky suite of the normal build no longer hides the sanitizers'
# findings); a failed build ends the run at once, as nothing could be tested.
failed_phases=()
phase() {
  local name="$1" start=$SECONDS cpu status=0
  cpu=$(children_cpu)
  shift
  "$@" || status=$?
  local outcome=""
  if ((status != 0)); then
    outcome=", FAILED"
    failed_phases+=("$name")
  fi
  echo "phase $name: $((SECONDS - start)) s (CPU $(($(children_cpu) - cpu)) s)$outcome"
}
phase build "$top/scripts/setup.sh"
((${#failed_phases[@]} == 0)) || exit 1
export QT_QPA_PLATFORM=offscreen LC_ALL=C
# One suite more than there are cores: the window suites spend much of their time waiting on their
# animations, timers and displays, and a third suite fills the core they leave idle (on two cores
# the phase took 151 s in place of 204 s, with no more processor time).
phase tests bash -c 'cd "$1" && shift && ctest --output-on-failure -j"$(($(nproc) + 1))" "$@"' ctest "${KELMARITH_BUILD_DIR:-$top/build}" "$@"
# CI (CI=true), or a developer who asks for it, also runs the suites of every level built with
# AddressSanitizer and UBSan, then every fuzz target for 20 s, from one checking build
# (scripts/checking_build.sh).
if [[ "${CI:-}" == true || "${KELMARITH_CHECKING_BUILDS:-}" == 1 ]]; then
  phase sanitized "$top/scripts/sanitize.sh"
  phase fuzz "$top/scripts/fuzz.sh"
fi
if ((${#failed_phases[@]})); then
  echo "failed phases: ${failed_phases[*]}"
  exit 1
fi
