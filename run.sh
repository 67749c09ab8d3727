#!/usr/bin/env bash
# Installs what is missing, builds, and starts Kelmarith.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/setup.sh"
program="${KELMARITH_BUILD_DIR:-$top/build}/bin/kelmarith"
if [[ ! -x "$program" ]]; then
  echo "The build produced no program ($program is missing); see the build output above." >&2
  exit 1
fi
exec "$program" "$@"
