#!/usr/bin/env bash
# Prints the desktop host's start-up, memory and asset-serving figures.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here/.."
export NO_AT_BRIDGE=1
exec xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- node host/bench.mjs "$@" 2> >(grep -v dbus-daemon >&2)
