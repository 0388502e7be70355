#!/usr/bin/env bash
# Builds the browser version and the game's server, and serves both from one process on port 8080
# (or $PORT) of every network interface, so the game can be played here and on a phone on the same
# network: the page, and its leaderboards and cloud saves, which live in a SQLite file in data/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh play
./scripts/build-web.sh
# The server natively, in a build folder of its own (release: it replays every submitted run).
cmake -S . -B build/server -DCMAKE_BUILD_TYPE=Release -DMR_BUILD_TESTS=OFF -DMR_BUILD_BENCH=OFF >/dev/null
cmake --build build/server -j "$(nproc 2>/dev/null || echo 2)" --target mergeroll-server
mkdir -p data

# A busy port (another server, an earlier play.sh) is not an error: take the next free one, unless
# PORT was asked for explicitly.
port_free() {
  python3 -c 'import socket, sys
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
try: s.bind(("0.0.0.0", int(sys.argv[1])))
except OSError: sys.exit(1)' "$1"
}
if [ -n "${PORT:-}" ]; then
  port="$PORT"
  if ! port_free "$port"; then
    echo "Port $port is in use. Stop whatever serves on it, or run with another port: PORT=8090 $0" >&2
    exit 1
  fi
else
  port=8080
  while ! port_free "$port"; do
    if [ "$port" -ge 8099 ]; then
      echo "Ports 8080 to 8099 are all in use. Run with a free port: PORT=9000 $0" >&2
      exit 1
    fi
    echo "Port $port is in use; trying $((port + 1))."
    port=$((port + 1))
  done
fi
lan=""
if command -v ip >/dev/null 2>&1; then
  lan=$(ip -4 route get 1.1.1.1 2>/dev/null | awk '{for (i = 1; i < NF; i++) if ($i == "src") { print $(i + 1); exit }}')
fi
if [ -z "$lan" ] && command -v hostname >/dev/null 2>&1; then
  lan=$(hostname -I 2>/dev/null | awk '{print $1}')
fi

echo
echo "Merge Roll is being served. Open:"
echo "  on this machine:  http://localhost:${port}/"
if [ -n "$lan" ]; then
  echo "  on a phone on the same network:  http://${lan}:${port}/"
else
  echo "  on a phone on the same network:  http://<this machine's address>:${port}/"
fi
echo "Leaderboards and cloud saves are kept in data/mergeroll.db."
echo "Stop with Ctrl+C."
echo

exec build/server/mergeroll-server --host 0.0.0.0 --port "$port" --database sqlite:data/mergeroll.db \
  --site build/web/site
