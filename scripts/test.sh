#!/usr/bin/env bash
# The project's test command: installs what is missing, builds with warnings as errors, runs the
# native unit and scenario tests, runs them again under AddressSanitizer and
# UndefinedBehaviorSanitizer, runs each fuzz target for a minute, then builds the web target and runs
# the browser tests. MR_SKIP_SANITIZE=1 leaves out the sanitizer run; MR_FUZZ_SECONDS sets the
# fuzzing time per target (0: none).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset ci >/dev/null
cmake --build build/ci -j "$jobs"
ctest --preset ci -j "$jobs"

if [ "${MR_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake --preset sanitize >/dev/null
  cmake --build build/sanitize -j "$jobs"
  ctest --preset sanitize -j "$jobs"
fi
fuzz_seconds=${MR_FUZZ_SECONDS:-60}
if [ "$fuzz_seconds" -gt 0 ]; then
  ./scripts/fuzz.sh "$fuzz_seconds"
fi

if [ "${MR_SKIP_WEB:-0}" != 1 ] && [ -x scripts/test-web.sh ]; then
  ./scripts/test-web.sh
fi
