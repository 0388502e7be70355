#!/usr/bin/env bash
# Builds the browser version and serves it on port 8080 (or $PORT) of every network interface, so
# the game can be played here and on a phone on the same network.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build-web.sh

port="${PORT:-8080}"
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
