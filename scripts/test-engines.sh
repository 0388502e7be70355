#!/usr/bin/env bash
# Builds the browser version and runs the smoke suite in the two engines besides Chromium, both
# from Debian's packages: WebKit (WebKitGTK's MiniBrowser through WebKitWebDriver, under its own
# Xvfb) and Firefox ESR (through its WebDriver BiDi port). An engine that cannot start fails the
# run with the reason in one line. Screenshots land in artifacts/screenshots/ (webkit-*, firefox-*).
set -euo pipefail
cd "$(dirname "$0")/.."

[ "${MR_WEB_BUILT:-0}" = 1 ] || ./scripts/build-web.sh
if [ ! -d web/node_modules/puppeteer-core ] || [ ! -d web/node_modules/playwright-core ]; then
  (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
mkdir -p artifacts/screenshots
cd web
node --test --test-concurrency="${MR_TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}" tests/engines/
