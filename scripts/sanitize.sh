#!/usr/bin/env bash
# Every level, the program and every suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# in the checking build (scripts/checking_build.sh), then the suites run: any sanitizer report ends
# its test with an error and fails the run. Leaks that Qt and the system libraries leave at exit are
# suppressed in tests/sanitizer_suppressions.txt.
# Called by test.sh in CI; by hand: scripts/sanitize.sh [ctest arguments], e.g. -L window.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/checking_build.sh"

start=$SECONDS
configure_checking_build
# The program itself: suites of the program level start it.
cmake --build "$checking_build" -j"$(nproc)" --target kelmarith \
  tests_base tests_core tests_report tests_app tests_views tests_widgetkit tests_readings tests_designer \
  tests_printing tests_window tests_program
echo "sanitized build: $((SECONDS - start)) s"

export QT_QPA_PLATFORM=offscreen LC_ALL=C
cd "$checking_build"
ctest --output-on-failure -j"$(nproc)" -LE tools "$@"
