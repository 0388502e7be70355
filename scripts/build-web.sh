#!/usr/bin/env bash
# Builds the browser version (CMake preset "web", Debian's emscripten, offline) and gathers the
# page into build/web/site/: index.html, index.js, index.wasm, the manifest and the icon.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian's emscripten runs its JS optimiser under node and needs acorn from Debian's node modules.
if [ -z "${NODE_PATH:-}" ]; then
  acorn_pkg=$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn/package.json$' || true)
  if [ -n "$acorn_pkg" ]; then
    NODE_PATH=$(dirname "$(dirname "$acorn_pkg")")
  else
    NODE_PATH=/usr/share/nodejs
  fi
fi
export NODE_PATH

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset web >/dev/null
cmake --build build/web -j "$jobs" --target mergeroll

site=build/web/site
rm -rf "$site"
mkdir -p "$site"
cp build/web/index.html build/web/index.js build/web/index.wasm "$site"/
cp web/manifest.webmanifest web/icon.svg web/sw.js "$site"/
echo "web build: $site ($(du -sh "$site" | cut -f1))"
