#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen LC_ALL=C
cd "${KELMARITH_BUILD_DIR:-$top/build}"
ctest --output-on-failure -j"$(nproc)" "$@"
