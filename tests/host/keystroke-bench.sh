#!/usr/bin/env bash
# Prints the real window's keystroke-to-frame figures with a stored register.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here/.."
export NO_AT_BRIDGE=1
exec xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- node host/keystroke-bench.mjs "$@" 2> >(grep -v dbus-daemon >&2)
