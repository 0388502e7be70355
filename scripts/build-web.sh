#!/usr/bin/env bash
# Builds the browser version (CMake preset "web", Debian's emscripten, offline). The build itself
# leaves the whole site in build/web/site/: index.html, index.js, index.wasm, the manifest, the icon
# and the service worker. (The link step finds the acorn that Debian's emscripten needs itself.)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset web >/dev/null
cmake --build build/web -j "$jobs"

site=build/web/site
echo "web build: $site ($(du -sh "$site" | cut -f1))"
