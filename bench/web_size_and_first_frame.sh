#!/usr/bin/env bash
# Download size (gzip -9 of the .js and .wasm) and time from navigation to the first drawn frame
# in headless Chromium (median of several fresh loads). Builds the page first unless
# MR_NO_BUILD=1. Loads: $MR_BENCH_LOADS (default 9).
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${MR_NO_BUILD:-0}" = 1 ] || ./scripts/build-web.sh >/dev/null
site=build/web/site
js=$(gzip -9c "$site/index.js" | wc -c)
wasm=$(gzip -9c "$site/index.wasm" | wc -c)
html=$(gzip -9c "$site/index.html" | wc -c)
total=$((js + wasm))
page=$((total + html))
printf 'gzip size: index.js %d B, index.wasm %d B, index.html %d B; js+wasm %d B (%.1f KB), the whole page %d B (%.1f KB; target < 300 KB)\n' \
  "$js" "$wasm" "$html" "$total" "$(echo "$total / 1024" | bc -l)" "$page" "$(echo "$page / 1024" | bc -l)"
printf 'raw size: index.js %d B, index.wasm %d B\n' "$(stat -c %s "$site/index.js")" "$(stat -c %s "$site/index.wasm")"
node bench/web_size_and_first_frame.mjs "${MR_BENCH_LOADS:-9}"
