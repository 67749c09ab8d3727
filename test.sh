#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen LC_ALL=C
(cd "${KELMARITH_BUILD_DIR:-$top/build}" && ctest --output-on-failure -j"$(nproc)" "$@")
# CI (CI=true), or a developer who asks for it, also runs suites built with AddressSanitizer and
# UBSan, then every fuzz target for 20 s, each in a build folder of its own. Of the sanitized suites
# only those of base, report and app run here, the levels that read stored dates, zones, report
# streams, user files and the settings store; the worker soaks of core and the page suites of
# readings and designer take minutes under the sanitizers (scripts/sanitize.sh runs them all).
if [[ "${CI:-}" == true || "${KELMARITH_CHECKING_BUILDS:-}" == 1 ]]; then
  KELMARITH_SANITIZE_SUITES="base report app" "$top/scripts/sanitize.sh"
  "$top/scripts/fuzz.sh"
fi
