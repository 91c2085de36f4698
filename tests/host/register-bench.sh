#!/usr/bin/env bash
# Prints the desktop host's register figures: first draw, rows, keystrokes and saves at 1,000 to 100,000 records.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here/.."
export NO_AT_BRIDGE=1
exec xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- node host/register-bench.mjs "$@" 2> >(grep -v dbus-daemon >&2)
