#!/usr/bin/env bash
# The project's test command: installs what is missing, checks the C++ layout against
# .clang-format, builds with warnings as errors, runs the native unit and scenario tests, runs them
# again under AddressSanitizer and UndefinedBehaviorSanitizer, runs each fuzz target for a while
# (built from the same sanitized objects), then runs the browser tests on one web build: the full
# suite in Chromium, then the smoke suite in WebKit and Firefox. Ends with one line of counts.
#
#   test.sh           everything (what CI runs)
#   test.sh --quick   format, native build and tests, the Chromium suite without its slow cases
#
# The work runs in two lanes at once, so the cores stay busy while the browser tests wait on the
# game's clocks: the native lane (build, tests, the sanitizer build and its tests, fuzzing) at a
# lower priority, and the browser lane (web build, Chromium, WebKit and Firefox). Each stage's time
# is printed at the end.
#
# MR_SKIP_SANITIZE=1 leaves out the sanitizer run and the fuzzing; MR_FUZZ_SECONDS sets the fuzzing
# time per target (default 30; 0: none); MR_SKIP_WEB=1 leaves out the browser tests; MR_TEST_JOBS sets the
# number of parallel jobs (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
case "${1:-}" in
  "") ;;
  --quick) quick=1 ;;
  *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac

./scripts/install-deps.sh

logs=$(mktemp -d)
lane_pids=()
cleanup() {
  for p in "${lane_pids[@]}"; do kill -- -"$p" 2>/dev/null || true; done
  rm -rf "$logs"
}
trap cleanup EXIT

jobs=${MR_TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}
# Wall-clock seconds: each lane is a shell of its own, with its own $SECONDS.
now() { date +%s; }
t0=$(now)

# Runs a stage, noting when it started and how long it took ($logs/times, one line a stage).
stage() {
  local name=$1
  shift
  local start
  start=$(now)
  printf '== %s (at %dm%02ds)\n' "$name" $(((start - t0) / 60)) $(((start - t0) % 60))
  local status=0
  "$@" || status=$?
  local took=$(($(now) - start))
  printf '%-58s %3dm%02ds  (from %dm%02ds)%s\n' "$name" $((took / 60)) $((took % 60)) $(((start - t0) / 60)) \
    $(((start - t0) % 60)) "$([ "$status" = 0 ] || echo "  FAILED")" >>"$logs/times"
  return "$status"
}

stage "Format check" ./scripts/check-format.sh

# --- The native lane -------------------------------------------------------------------------------
# (A stage's commands are joined by &&: a stage runs where errexit does not reach.)
native_build() { cmake --preset ci >/dev/null && cmake --build build/ci -j "$jobs"; }
native_tests() { ctest --preset ci -j "$jobs" | tee "$logs/native.txt"; }
sanitize_build() {
  # What the sanitized run needs, and nothing else: the tests (with the driver they run), the two
  # bots its bots.* tests play, and the fuzz targets, which link the same instrumented objects.
  local targets=(mergeroll_tests mergeroll-cli runner_bot soak fuzz_board_save fuzz_pref_file fuzz_text_table
                 fuzz_driver_script)
  cmake --preset sanitize >/dev/null && cmake --build build/sanitize -j "$jobs" --target "${targets[@]}"
}
sanitize_tests() { ctest --preset sanitize -j "$jobs" | tee "$logs/sanitize.txt"; }
native_lane() {
  stage "Native build (ci preset, $jobs jobs)" native_build
  touch "$logs/native-built"
  stage "Native tests" native_tests
  [ "$quick" = 0 ] || return 0
  [ "${MR_SKIP_SANITIZE:-0}" != 1 ] || return 0
  stage "Sanitizer build (tests, driver, fuzz targets; clang)" sanitize_build
  stage "Native tests under AddressSanitizer and UndefinedBehaviorSanitizer" sanitize_tests
  local seconds=${MR_FUZZ_SECONDS:-30}
  if [ "$seconds" -gt 0 ]; then stage "Fuzz targets, $seconds s each" ./scripts/fuzz.sh "$seconds"; fi
}

# --- The browser lane ------------------------------------------------------------------------------
web_lane() {
  stage "Web build" ./scripts/build-web.sh
  export MR_WEB_BUILT=1
  if [ "$quick" = 1 ]; then
    stage "Browser tests in Chromium (quick: no slow cases)" env MR_QUICK=1 ./scripts/test-web.sh \
      >"$logs/chromium.txt" 2>&1
  else
    stage "Browser tests in Chromium" ./scripts/test-web.sh >"$logs/chromium.txt" 2>&1
    stage "Browser smoke tests in WebKit and Firefox" ./scripts/test-engines.sh >"$logs/engines.txt" 2>&1
  fi
  # Two checks need the native build as well (its replay tool and its server): they wait for it here,
  # at the end of this lane, while the native lane goes on with the sanitizers. Runs recorded by the
  # WebAssembly build (under node) replay natively to the same scores (the 1,000-a-mode sweep is
  # bench/replay_sweep.sh); and the page is played as a client of its own server.
  until [ -f "$logs/native-built" ]; do sleep 2; done
  stage "Runs recorded by the WebAssembly build replayed natively (30 a mode)" ./bench/replay_sweep.sh 30
  stage "The page on its own server, in Chromium" bash -c 'cd web && node --test --test-concurrency=1 tests/server/*.test.mjs'
}

# Each lane is a process group of its own (setsid), so a failed run can stop the other lane whole.
# The native lane runs in the foreground at a lower priority: the browser tests watch the game's
# clocks and come first for the cores. The browser lane's output goes to a file, shown once it is
# over.
export -f now stage native_build native_tests sanitize_build sanitize_tests native_lane web_lane
export logs jobs t0 quick
web_status=0
if [ "${MR_SKIP_WEB:-0}" != 1 ]; then
  setsid bash -c 'set -euo pipefail; web_lane' >"$logs/web.txt" 2>&1 &
  lane_pids+=($!)
fi
native_status=0
setsid nice -n 5 bash -c 'set -euo pipefail; native_lane' &
native_pid=$!
lane_pids+=("$native_pid")
wait "$native_pid" || native_status=$?
if [ "${MR_SKIP_WEB:-0}" != 1 ]; then
  # No need to wait for the browsers once the run has failed.
  [ "$native_status" = 0 ] || kill -- -"${lane_pids[0]}" 2>/dev/null || true
  wait "${lane_pids[0]}" || web_status=$?
  echo
  echo "== Browser lane"
  cat "$logs/web.txt"
  for f in chromium engines; do
    if [ -f "$logs/$f.txt" ]; then
      echo "-- $f"
      # The runner's report without its per-case timing lines.
      grep -vE '^ +(duration_ms|type): ' "$logs/$f.txt" || true
    fi
  done
fi
lane_pids=()

echo
total=$(($(now) - t0))
echo "Stage times (the lanes run side by side; in all $((total / 60))m$((total % 60))s):"
cat "$logs/times"
if [ "$native_status" != 0 ] || [ "$web_status" != 0 ]; then
  echo "FAILED (native lane: exit $native_status, browser lane: exit $web_status)" >&2
  exit 1
fi

# Counts from the runners' own closing lines.
native=$(grep -oE 'tests passed, [0-9]+ tests failed out of [0-9]+' "$logs/native.txt" | tail -1)
total=$(echo "$native" | grep -oE '[0-9]+$')
failed=$(echo "$native" | grep -oE '[0-9]+ tests failed' | grep -oE '^[0-9]+')
passed=$((total - failed))
summary="native $passed"
if [ -f "$logs/sanitize.txt" ]; then
  sanitized=$(grep -oE 'tests failed out of [0-9]+' "$logs/sanitize.txt" | tail -1 | grep -oE '[0-9]+$')
  summary="$summary (again under the sanitizers: $sanitized)"
fi
if [ "${MR_SKIP_WEB:-0}" != 1 ]; then
  # node's test runner closes with "# pass N", "# fail N" and "# skipped N".
  count_of() { grep -E "^# $2 [0-9]+" "$1" | tail -1 | grep -oE '[0-9]+$'; }
  chromium=$(count_of "$logs/chromium.txt" pass)
  passed=$((passed + chromium))
  summary="$summary, Chromium $chromium"
  skipped=$(count_of "$logs/chromium.txt" skipped)
  [ "${skipped:-0}" = 0 ] || summary="$summary ($skipped slow cases left out)"
  if [ -f "$logs/engines.txt" ]; then
    engines=$(count_of "$logs/engines.txt" pass)
    passed=$((passed + engines))
    summary="$summary, WebKit and Firefox $engines"
  fi
fi
echo
echo "All tests passed ($summary)."
echo "$passed passed, 0 failed"
