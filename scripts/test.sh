#!/usr/bin/env bash
# The project's test command: installs what is missing, builds with warnings as errors, runs the
# native unit and scenario tests, then builds the web target and runs the browser tests: the full
# suite in Chromium, then the smoke suite in WebKit and Firefox.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset ci >/dev/null
cmake --build build/ci -j "$jobs"
ctest --preset ci -j "$jobs"

if [ "${MR_SKIP_WEB:-0}" != 1 ] && [ -x scripts/test-web.sh ]; then
  ./scripts/test-web.sh
  ./scripts/test-engines.sh
fi
