#!/usr/bin/env bash
# Builds the libFuzzer targets (in the "sanitize" preset's build, on the objects of the sanitized
# tests: clang with AddressSanitizer and UndefinedBehaviorSanitizer) and runs each for SECONDS
# (default 60), all at once up to the number of cores. The seed corpora in fuzz/corpus/ are copied to
# build/sanitize/fuzz/corpus/, where the runs add what they find, so the repository's seeds stay
# small; a crash lands in artifacts/fuzz/TARGET/ and makes the script fail.
#   scripts/fuzz.sh [SECONDS] [TARGET...]    targets: board_save pref_file text_table driver_script
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(board_save pref_file text_table driver_script)
jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset sanitize >/dev/null
mkdir -p artifacts/fuzz
if ! cmake --build build/sanitize -j "$jobs" --target "${targets[@]/#/fuzz_}" >artifacts/fuzz/build.txt 2>&1; then
  cat artifacts/fuzz/build.txt
  exit 1
fi

declare -A dict=([board_save]=json [pref_file]=json [text_table]=table [driver_script]=driver)
# The game's start builds a whole scene, so a driver script gets more time before it counts as hung.
declare -A timeout=([board_save]=10 [pref_file]=10 [text_table]=10 [driver_script]=60)
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/.ci/ubsan.supp"

pids=()
names=()
for t in "${targets[@]}"; do
  corpus=build/sanitize/fuzz/corpus/$t
  out=artifacts/fuzz/$t
  mkdir -p "$corpus" "$out"
  cp -n fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
  # Wait for a free core before starting the next target.
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  build/sanitize/fuzz/fuzz_"$t" "$corpus" -max_total_time="$seconds" -timeout="${timeout[$t]}" -rss_limit_mb=4096 \
    -max_len=65536 -dict=fuzz/"${dict[$t]}".dict -artifact_prefix="$out"/ -print_final_stats=1 \
    >"$out"/log.txt 2>&1 &
  pids+=($!)
  names+=("$t")
done

failed=0
for i in "${!pids[@]}"; do
  t=${names[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz $t: $(grep -m1 -oE 'stat::number_of_executed_units: *[0-9]+' artifacts/fuzz/"$t"/log.txt | grep -oE '[0-9]+$') runs in ${seconds}s, no finding"
  else
    echo "fuzz $t: FINDING (see artifacts/fuzz/$t/log.txt)"
    tail -n 30 artifacts/fuzz/"$t"/log.txt
    failed=1
  fi
done
exit $failed
