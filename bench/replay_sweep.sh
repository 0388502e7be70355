#!/usr/bin/env bash
# Bot runs of every mode recorded by the WebAssembly build of the game (the page's own core, run
# under node) and played again by the native build, which the server replays with: every score must
# come out equal. Also checks that the native build records the very same runs byte for byte (the
# two builds' floating-point decisions agree). Prints one summary line a mode and the totals.
#   bench/replay_sweep.sh [RUNS_PER_MODE]   (default 1000; the test command runs 30)
# Needs build/web (cmake --preset web) and build/ci (cmake --preset ci); builds the two tools.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1000}
jobs=$(nproc 2>/dev/null || echo 2)
cmake --build build/web -j "$jobs" --target mergeroll_runbot >/dev/null
cmake --build build/ci -j "$jobs" --target mergeroll-runbot >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for mode in level endless battle; do
  start=$(date +%s%N)
  node build/web/mergeroll_runbot.js record "$mode" "$runs" >"$work/$mode.wasm.jsonl"
  recorded=$(date +%s%N)
  build/ci/mergeroll-runbot record "$mode" "$runs" >"$work/$mode.native.jsonl"
  same=yes
  cmp -s "$work/$mode.wasm.jsonl" "$work/$mode.native.jsonl" || same=no
  summary=$(build/ci/mergeroll-runbot replay <"$work/$mode.wasm.jsonl" | tee "$work/$mode.out" | tail -n 1) || status=1
  grep '"ok":false' "$work/$mode.out" | head -n 5 || true
  echo "$mode: $summary records-identical=$same wasm-record-ms=$(((recorded - start) / 1000000))"
  [ "$same" = yes ] || status=1
  grep -q "\"equal\":$runs," <<<"$summary" || status=1
done
[ "$status" = 0 ] && echo "replay sweep: every score equal ($runs runs a mode)" || echo "replay sweep: FAILED" >&2
exit "$status"
