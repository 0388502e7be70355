#!/usr/bin/env bash
# Installs the bench's own npm packages (bench/package.json: Phaser for the peer page, Lighthouse)
# when they are missing, then runs bench/web_phone.mjs with the arguments given. The web tests' packages
# (web/package.json) come first: the bench drives Chromium through their playwright-core.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -d web/node_modules/playwright-core ]; then
  (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
[ -d bench/node_modules ] || npm ci --prefix bench --no-audit --no-fund --loglevel=error
exec node bench/web_phone.mjs "$@"
