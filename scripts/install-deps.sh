#!/usr/bin/env bash
# Installs what building, playing and testing the game need, from Debian's packages and npm.
# Safe to run again: only what is missing is installed.
set -euo pipefail
cd "$(dirname "$0")/.."

# clang-14 and its runtimes build the sanitizer run and the fuzz targets; strace lets a test watch
# the order of a save's system calls.
PKGS=(cmake make g++ googletest libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
      clang-14 libclang-rt-14-dev strace
      emscripten node-acorn nodejs npm chromium python3 gzip fonts-wqy-microhei)
if [ "${MR_SKIP_WEB:-0}" = 1 ]; then
  PKGS=(cmake make g++ googletest libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
        clang-14 libclang-rt-14-dev strace)
fi

missing=()
for p in "${PKGS[@]}"; do
  # Some node builds ship npm inside their nodejs package (and conflict with Debian's npm).
  if [ "$p" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Browser test tools (no browser download: the tests drive Debian's chromium).
if [ "${MR_SKIP_WEB:-0}" != 1 ] && [ -f web/package.json ]; then
  if [ ! -d web/node_modules ] || [ web/package.json -nt web/node_modules ] || [ web/package-lock.json -nt web/node_modules ]; then
    (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    touch web/node_modules
  fi
fi
