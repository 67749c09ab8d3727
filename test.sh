#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen LC_ALL=C
(cd "${KELMARITH_BUILD_DIR:-$top/build}" && ctest --output-on-failure -j"$(nproc)" "$@")
# CI (CI=true), or a developer who asks for it, also runs every fuzz target for 20 s in a build
# folder of its own. The sanitized suites (scripts/sanitize.sh) run by hand for now.
if [[ "${CI:-}" == true || "${KELMARITH_CHECKING_BUILDS:-}" == 1 ]]; then
  "$top/scripts/fuzz.sh"
fi
