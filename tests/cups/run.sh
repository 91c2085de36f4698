#!/usr/bin/env bash
# Runs the print services against a private CUPS server with the cups-pdf
# printer: starts the server, runs ledrimo_print_cups_tests, stops the server.
#
#   tests/cups/run.sh [BUILD_DIR] [gtest options...]
#
# BUILD_DIR defaults to $LEDRIMO_BUILD_DIR, else build/ at the repository
# root; the test program must already be built there. Needs root.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${LEDRIMO_BUILD_DIR:-$root/build}
if [ $# -gt 0 ] && [[ $1 != -* ]]; then
  build=$1
  shift
fi
binary=$build/bin/ledrimo_print_cups_tests
if [ ! -x "$binary" ]; then
  echo "run.sh: $binary is missing; build it with: cmake --build $build --target ledrimo_print_cups_tests" >&2
  exit 2
fi

# shellcheck source=cups-env.sh
source "$here/cups-env.sh"
trap cups_stop EXIT
trap 'exit 130' INT TERM

# CUPS's own messages in English, and no default destination or printer
# instances from the caller's settings.
export LC_ALL=C.UTF-8 LANG=C.UTF-8
unset LPDEST PRINTER

cups_start || exit 1
export HOME="$LEDRIMO_CUPS_BASE/home"
mkdir -p "$HOME"

echo "==> Print services against a private cupsd at $CUPS_SERVER (queue $LEDRIMO_CUPS_QUEUE)"
"$binary" "$@"
status=$?
if [ "$status" -ne 0 ]; then
  echo "==> cupsd's error log:" >&2
  tail -n 40 "$LEDRIMO_CUPS_BASE/log/error_log" >&2 2>/dev/null
fi
exit "$status"
