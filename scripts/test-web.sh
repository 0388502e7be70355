#!/usr/bin/env bash
# Builds the browser version and runs the browser tests (node's own test runner, playwright-core
# driving the system's Chromium), a file per core at once: every file starts its own server and
# browser. Screenshots land in artifacts/screenshots/.
#   MR_QUICK=1        leaves out the slow cases (those the tests mark with `slow` in harness.mjs)
#   MR_WEB_BUILT=1    takes the web build as it is (test.sh has just built it)
#   MR_TEST_JOBS=N    files at once (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."

[ "${MR_WEB_BUILT:-0}" = 1 ] || ./scripts/build-web.sh
if [ ! -d web/node_modules/playwright-core ]; then
  (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
mkdir -p artifacts/screenshots
cd web
# The files of this directory only: tests/engines/ is the other engines' suite (test-engines.sh).
node --test --test-concurrency="${MR_TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}" tests/*.test.mjs
