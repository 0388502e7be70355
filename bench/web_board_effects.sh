#!/usr/bin/env bash
# Canvas replay cost per frame of the board with every effect running, at 360 x 640 and device
# pixel ratio 2 in headless Chromium (bench/web_board_effects.mjs). Builds the page first unless
# MR_NO_BUILD=1.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${MR_NO_BUILD:-0}" = 1 ] || ./scripts/build-web.sh >/dev/null
node bench/web_board_effects.mjs
