#!/usr/bin/env bash
# Runs the end-to-end tests of the desktop host in a private X display and
# session bus. Needs build/bin/ledrimo and the npm packages of tests/.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here/.."
export NO_AT_BRIDGE=1
exec xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- \
  node --test --test-concurrency=1 --test-reporter=spec host/*.test.mjs
