#!/usr/bin/env bash
# The project's test command: installs what is missing, checks the C++ layout against
# .clang-format, builds with warnings as errors, runs the native unit and scenario tests, runs them
# again under AddressSanitizer and UndefinedBehaviorSanitizer, runs each fuzz target for a minute,
# then builds the web target and runs the browser tests: the full suite in Chromium, then the smoke
# suite in WebKit and Firefox. Ends with one line of counts. MR_SKIP_SANITIZE=1 leaves out the
# sanitizer run; MR_FUZZ_SECONDS sets the fuzzing time per target (0: none).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

echo "== Format check"
./scripts/check-format.sh

jobs=$(nproc 2>/dev/null || echo 2)
echo "== Native build (ci preset, $jobs jobs)"
cmake --preset ci >/dev/null
cmake --build build/ci -j "$jobs"
echo "== Native tests"
ctest --preset ci -j "$jobs" | tee "$logs/native.txt"

if [ "${MR_SKIP_SANITIZE:-0}" != 1 ]; then
  echo "== Native tests again under AddressSanitizer and UndefinedBehaviorSanitizer (clang)"
  cmake --preset sanitize >/dev/null
  cmake --build build/sanitize -j "$jobs"
  ctest --preset sanitize -j "$jobs" | tee "$logs/sanitize.txt"
fi
fuzz_seconds=${MR_FUZZ_SECONDS:-60}
if [ "$fuzz_seconds" -gt 0 ]; then
  echo "== Fuzz targets, $fuzz_seconds s each"
  ./scripts/fuzz.sh "$fuzz_seconds"
fi

# Counts from the runners' own closing lines.
native=$(grep -oE 'tests passed, [0-9]+ tests failed out of [0-9]+' "$logs/native.txt" | tail -1)
total=$(echo "$native" | grep -oE '[0-9]+$')
failed=$(echo "$native" | grep -oE '[0-9]+ tests failed' | grep -oE '^[0-9]+')
passed=$((total - failed))
summary="native $passed"

if [ "${MR_SKIP_WEB:-0}" != 1 ]; then
  echo "== Browser tests in Chromium (builds the web version first)"
  ./scripts/test-web.sh | tee "$logs/chromium.txt"
  echo "== Browser smoke tests in WebKit and Firefox"
  ./scripts/test-engines.sh | tee "$logs/engines.txt"
  # node's test runner closes with "# pass N" and "# fail N".
  pass_of() { grep -E '^# pass [0-9]+' "$1" | tail -1 | grep -oE '[0-9]+$'; }
  chromium=$(pass_of "$logs/chromium.txt")
  engines=$(pass_of "$logs/engines.txt")
  passed=$((passed + chromium + engines))
  summary="$summary, Chromium $chromium, WebKit and Firefox $engines"
fi
echo
echo "All tests passed ($summary)."
echo "$passed passed, 0 failed"
