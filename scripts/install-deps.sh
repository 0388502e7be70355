#!/usr/bin/env bash
# Installs what the game needs from Debian's packages (Debian 12; as root, or with sudo) and npm.
# Safe to run again: only what is missing is installed.
#   install-deps.sh        everything the tests need (the default)
#   install-deps.sh play   only what building and serving the browser version needs
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-test}"
# The server (play.sh serves the page through it): HTTP, SQLite, PostgreSQL's client and OpenSSL's
# SHA-256 and random bytes. cairo and Pango draw the draw list natively: the app's icons (built for
# this machine during the web build too), screenshots and the window.
SERVER_PKGS=(pkg-config libcpp-httplib-dev libsqlite3-dev libpqxx-dev libssl-dev)
PLAY_PKGS=(cmake make g++ nlohmann-json3-dev emscripten node-acorn terser nodejs python3 "${SERVER_PKGS[@]}"
           libcairo2-dev libpango1.0-dev)
# clang-14 and its runtimes build the sanitizer run and the fuzz targets; strace lets a test watch
# the order of a save's system calls; the server's tests start a PostgreSQL 15 of their own
# (postgresql; as root they run it as nobody through util-linux's setpriv). SDL2 makes the desktop
# window, which its test opens on a private Xvfb.
NATIVE_PKGS=(cmake make g++ googletest libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev clang-format
             clang-14 libclang-rt-14-dev strace zlib1g-dev "${SERVER_PKGS[@]}" postgresql util-linux libcairo2-dev
             libpango1.0-dev libsdl2-dev xvfb)
case "$mode" in
  play) PKGS=("${PLAY_PKGS[@]}") ;;
  test)
    if [ "${MR_SKIP_WEB:-0}" = 1 ]; then
      PKGS=("${NATIVE_PKGS[@]}")
    else
      PKGS=("${NATIVE_PKGS[@]}" emscripten node-acorn terser nodejs npm chromium python3 gzip fonts-wqy-microhei
            webkit2gtk-driver xvfb firefox-esr)
    fi
    ;;
  *) echo "usage: $0 [play|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${PKGS[@]}"; do
  # Some node builds ship npm inside their nodejs package (and conflict with Debian's npm).
  if [ "$p" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || { echo "Installing packages needs root or sudo: ${missing[*]}" >&2; exit 1; }
    SUDO="sudo"
  fi
  # Another apt run (the machine's automatic updates, often right after boot) holds the package lock
  # for a while: wait for it instead of failing at once.
  lock=(-o DPkg::Lock::Timeout=900)
  if command -v fuser >/dev/null 2>&1 && $SUDO fuser /var/lib/dpkg/lock-frontend /var/lib/apt/lists/lock >/dev/null 2>&1; then
    echo "Another package manager is running; waiting for it to finish (up to 15 minutes)..."
  fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get "${lock[@]}" update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get "${lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
fi

# Browser test tools (no browser download: the tests drive Debian's chromium, WebKitGTK and
# firefox-esr).
if [ "$mode" = test ] && [ "${MR_SKIP_WEB:-0}" != 1 ] && [ -f web/package.json ]; then
  if [ ! -d web/node_modules ] || [ web/package.json -nt web/node_modules ] || [ web/package-lock.json -nt web/node_modules ]; then
    echo "Installing the browser test tools (npm ci in web/)..."
    (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    touch web/node_modules
  fi
fi
