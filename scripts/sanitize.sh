#!/usr/bin/env bash
# The libraries of the levels base to designer (base, core, report, app, readings, designer) and
# their test suites built with AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of
# their own, then those suites run: any sanitizer report ends its test with an error and fails the
# run. Leaks that Qt and the system libraries leave at exit are suppressed in
# tests/sanitizer_suppressions.txt. The rest of the code keeps the normal build's compiler and
# flags, so ccache serves it from the normal build.
# Called by test.sh in CI, which runs the suites of base, report and app only (KELMARITH_SANITIZE_SUITES);
# by hand: scripts/sanitize.sh [ctest arguments].
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KELMARITH_SANITIZE_DIR:-$top/build-sanitize}"
# As KELMARITH_SANITIZED_LEVELS in CMakeLists.txt.
levels=(base core report app readings designer)
# The levels whose suites are built and run; all of them unless asked for fewer.
read -r -a suites <<<"${KELMARITH_SANITIZE_SUITES:-${levels[*]}}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$top}" CCACHE_NOHASHDIR=1

cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELMARITH_SANITIZE=ON >/dev/null
# The program itself: suites of the app level start it.
cmake --build "$build" -j"$(nproc)" --target kelmarith "${suites[@]/#/tests_}"

suppressions="$top/tests/sanitizer_suppressions.txt"
# The program's crash reporter handles SIGSEGV and SIGBUS itself, and its suite checks that it
# does: AddressSanitizer leaves those signals alone (a fault still ends the suite with a crash).
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:handle_segv=0:handle_sigbus=0"
export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen LC_ALL=C
cd "$build"
label="^($(IFS='|'; echo "${suites[*]}"))\$"
ctest --output-on-failure -j"$(nproc)" -L "$label" "$@"
