#!/usr/bin/env bash
# Prints from the real desktop window onto a private CUPS server with the
# cups-pdf printer: starts the server, runs tests/print/*.test.mjs under a
# private X display and session bus, stops the server. Needs root and
# build/bin/ledrimo, build/bin/ledrimo-cli and the npm packages of tests/.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source=../cups/cups-env.sh
source "$here/../cups/cups-env.sh"
trap cups_stop EXIT
trap 'exit 130' INT TERM

export LC_ALL=C.UTF-8 LANG=C.UTF-8 NO_AT_BRIDGE=1
unset LPDEST PRINTER
cups_start || exit 1

cd "$here/.."
xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- \
  node --test --test-concurrency=1 --test-reporter=spec print/*.test.mjs
status=$?
if [ "$status" -ne 0 ]; then
  echo "==> cupsd's error log:" >&2
  tail -n 40 "$LEDRIMO_CUPS_BASE/log/error_log" >&2 2>/dev/null
fi
exit "$status"
