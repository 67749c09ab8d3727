#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless. Each phase ends with a line
# "phase NAME: N s", the figures a CI run is judged by.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
phase() {
  local name="$1" start=$SECONDS
  shift
  "$@"
  echo "phase $name: $((SECONDS - start)) s"
}
phase build "$top/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen LC_ALL=C
phase tests bash -c 'cd "$1" && shift && ctest --output-on-failure -j"$(nproc)" "$@"' ctest "${KELMARITH_BUILD_DIR:-$top/build}" "$@"
# CI (CI=true), or a developer who asks for it, also runs every suite built with AddressSanitizer
# and UBSan, then every fuzz target for 20 s, from one checking build (scripts/checking_build.sh).
if [[ "${CI:-}" == true || "${KELMARITH_CHECKING_BUILDS:-}" == 1 ]]; then
  phase sanitized "$top/scripts/sanitize.sh"
  phase fuzz "$top/scripts/fuzz.sh"
fi
