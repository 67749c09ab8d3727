#!/usr/bin/env bash
# Installs what is missing, builds, and starts Kelmarith.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/scripts/setup.sh"
program="${KELMARITH_BUILD_DIR:-$top/build}/bin/kelmarith"
if [[ ! -x "$program" ]]; then
  echo "Kelmarith's main window is not part of this build yet; the libraries and tests were built." >&2
  exit 0
fi
exec "$program" "$@"
