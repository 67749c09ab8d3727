#!/usr/bin/env bash
# Sourced by scripts/sanitize.sh and scripts/fuzz.sh: the one folder of the checking build and its
# configuration. Everything in it is compiled once, with clang at -O1 and line tables only (the
# sanitizers' reports name file and line; full debug information would double the compile time),
# instrumented for AddressSanitizer, UBSan and libFuzzer; the suites and the program run from it
# sanitized, the fuzz targets are linked against the same objects.
checking_top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
checking_build="${KELMARITH_CHECKING_DIR:-$checking_top/build-check}"
# The cache works as in the normal build (scripts/setup.sh): paths from the top, depend mode.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$checking_top}" CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1

source "$checking_top/scripts/ci_build_options.sh"

# In CI the libraries compile a batch of sources at a time, as the normal build's do (scripts/setup.sh), with the
# same generator and linker (scripts/ci_build_options.sh).
configure_checking_build() {
  local unity=OFF options=()
  if [[ "${CI:-}" == true ]]; then
    unity=ON
    read -r -a options <<<"$(ci_build_options "$checking_build")"
  fi
  cmake -S "$checking_top" -B "$checking_build" "${options[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELMARITH_UNITY=$unity \
    -DKELMARITH_SANITIZE=ON -DKELMARITH_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" >/dev/null
}

# Leak suppressions name foreign code only (tests/sanitizer_suppressions.txt). The program's crash
# reporter handles SIGSEGV and SIGBUS itself, and its suite checks that it does: AddressSanitizer
# leaves those signals alone (a fault still ends the suite with a crash).
# The shadow of a freed or new large block (a painted window image of several MB) is cleared with
# memset rather than by mapping fresh pages over it: each such mapping of a process with many threads
# flushed the TLB of every core, and the window suites spent half their time in the kernel.
# The runtime's own handling of a thread's dynamic TLS is left off: this clang's runtime takes a
# block of it that happens to begin 16 bytes into a page for one with a header of a C library
# older than ours and reads a length from before it, and the leak check at exit then died in
# its thread scan ("Tracer caught signal 11") in a third of the runs of a suite with worker
# threads under load, after every test had passed.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:handle_segv=0:handle_sigbus=0:clear_shadow_mmap_threshold=1073741824:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$checking_top/tests/sanitizer_suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
