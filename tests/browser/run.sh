#!/usr/bin/env bash
# Runs the tests of the built interface in headless Chromium (no display
# needed). Builds nothing: needs ui/dist and the npm packages of tests/.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here/.."
if [ ! -f ../ui/dist/index.html ]; then
  echo "run.sh: ui/dist is missing; build it with: (cd ui && npm run build)" >&2
  exit 2
fi
exec node --test --test-concurrency=1 --test-reporter=spec browser/*.test.mjs
