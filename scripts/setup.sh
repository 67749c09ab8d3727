#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: install what is missing from packages.txt, then configure and build.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KELMARITH_BUILD_DIR:-$top/build}"

install_missing_packages() {
  local missing=()
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done < "$top/packages.txt"
  if ((${#missing[@]})); then
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

configure_and_build() {
  # Paths relative to the source folder and no build folder in the hash: a fresh clone and the
  # checking builds beside this one (scripts/sanitize.sh) get what is cached already. The cache
  # learns a source's headers from the compiler's own dependency list (depend mode) instead of
  # running the preprocessor over it first: a miss, every file of a cold cache, costs one
  # compile, where the preprocessing pass added a fifth to each file's time.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$top}" CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
  # CI builds from a cold cache, once: line tables only (a crash's backtrace still names file and
  # line), each library's sources compiled a batch at a time (cmake/KelmarithLevel.cmake), which parses
  # the Qt headers once a batch instead of once a file, and the suites' own code at -O1
  # (KELMARITH_LIGHT_TESTS). A developer's build keeps full debug information and a file at a time,
  # the cheapest to rebuild after an edit.
  local debug=-g unity=OFF light_tests=OFF targets=()
  local options=()
  if [[ "${CI:-}" == true ]]; then
    debug=-g1 unity=ON light_tests=ON
    read -r -a options <<<"$(ci_build_options "$build")"
    # CI builds what it runs: the program and the suites (no benchmarks, no developer tools).
    targets=(--target kelmarith tests)
  fi
  cmake -S "$top" -B "$build" "${options[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELMARITH_UNITY=$unity \
    -DKELMARITH_LIGHT_TESTS=$light_tests -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 $debug -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $debug -DNDEBUG" >/dev/null
  cmake --build "$build" -j"$(nproc)" "${targets[@]}"
}

source "$top/scripts/ci_build_options.sh"
install_missing_packages
configure_and_build
