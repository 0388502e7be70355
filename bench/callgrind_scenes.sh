#!/usr/bin/env bash
# Instructions per frame of the heavy scenes (bench/scene_frames.cpp), counted by callgrind over
# frames of 1/60 s with drawing on (the draw list recorded, as in the browser) and off (the
# headless driver's way). Counts are exact and repeatable, unlike times on a busy machine.
#
#   bench/callgrind_scenes.sh [[LABEL=]BUILD_DIR ...]     default: build/native-release (built first)
#
# Several build folders (a build of main and one of a branch) are measured side by side. Frames
# per scene: $MR_BENCH_FRAMES (default 120).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v valgrind >/dev/null || { echo "valgrind is needed (Debian package valgrind)" >&2; exit 2; }
frames=${MR_BENCH_FRAMES:-120}
builds=("$@")
if [ ${#builds[@]} -eq 0 ]; then
  builds=(build/native-release)
  cmake --preset native-release >/dev/null
  cmake --build build/native-release -j "$(nproc 2>/dev/null || echo 2)" --target scene_frames >/dev/null
fi
scenes=("board full" "catalogue" "catalogue + offline" "all dialogs" "Level run" "Endless run")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Instructions per frame of one scene in one build, drawing on or off.
per_frame() {
  local bin=$1/bench/scene_frames scene=$2 draw=$3 file
  file="$out/cg.$RANDOM$RANDOM"
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$file" \
    "$bin" --callgrind --scene "$scene" --draw "$draw" --frames "$frames" >/dev/null 2>&1
  # "totals" covers what was counted; the "summary" line before it is what ran before counting.
  awk -v f="$frames" '/^totals:/ { printf "%.0f", $2 / f; exit }' "$file"
}

echo "instructions per frame under callgrind, $frames frames of 1/60 s per scene"
printf '| %-20s | %-16s | %13s | %16s |\n' "scene" "build" "drawing on" "drawing off"
printf '|%s|%s|%s|%s|\n' "----------------------" "------------------" "--------------:" "-----------------:"
for scene in "${scenes[@]}"; do
  for b in "${builds[@]}"; do
    label=${b%%=*} dir=${b#*=}
    [ "$label" = "$b" ] && label=$(basename "$dir")
    printf '| %-20s | %-16s | %13s | %16s |\n' "$scene" "$label" "$(per_frame "$dir" "$scene" on)" "$(per_frame "$dir" "$scene" off)"
  done
done
