#!/usr/bin/env bash
# Every level, the program and every suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# in the checking build (scripts/checking_build.sh), then the suites run: any sanitizer report ends
# its test with an error and fails the run. Leaks that Qt and the system libraries leave at exit are
# suppressed in tests/sanitizer_suppressions.txt.
# The levels whose suites are built and run: all of them unless KELMARITH_SANITIZE_SUITES names
# fewer.
# Called by test.sh in CI; by hand: scripts/sanitize.sh [ctest arguments], e.g. -R tst_tour.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/checking_build.sh"
read -r -a suites <<<"${KELMARITH_SANITIZE_SUITES:-base core report app views widgetkit readings designer printing window program}"

start=$SECONDS
configure_checking_build
# The program itself: suites of the app level and above start it.
cmake --build "$checking_build" -j"$(nproc)" --target kelmarith "${suites[@]/#/tests_}"
echo "sanitized build: $((SECONDS - start)) s"

export QT_QPA_PLATFORM=offscreen LC_ALL=C
cd "$checking_build"
label="^($(IFS='|'; echo "${suites[*]}"))\$"
ctest --output-on-failure -j"$(nproc)" -L "$label" "$@"
