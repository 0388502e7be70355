#!/usr/bin/env bash
# Builds the browser version and serves it on port 8080 (or $PORT) of every network interface, so
# the game can be played here and on a phone on the same network.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh play
./scripts/build-web.sh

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
echo "Stop with Ctrl+C."
echo

exec python3 - "$port" build/web/site <<'PY'
import functools, http.server, sys

port, root = int(sys.argv[1]), sys.argv[2]

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml"}

    def end_headers(self):
        # A fresh build must reach the phone on the next reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

server = http.server.ThreadingHTTPServer(("0.0.0.0", port), functools.partial(Handler, directory=root))
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
