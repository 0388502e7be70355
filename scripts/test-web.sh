#!/usr/bin/env bash
# Builds the browser version and runs the browser tests (node's own test runner, playwright-core
# driving the system's Chromium). Screenshots land in artifacts/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/build-web.sh
if [ ! -d web/node_modules/playwright-core ]; then
  (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
mkdir -p artifacts/screenshots
cd web
# The files of this directory only: tests/engines/ is the other engines' suite (test-engines.sh).
node --test --test-concurrency=1 tests/*.test.mjs
