#!/usr/bin/env bash
# The service under load on loopback, on SQLite and on PostgreSQL: several hundred simulated players
# submitting runs (each replayed by the server) for a minute, with boards read and saves stored
# between; throughput, p50/p99 latency, the replay cost per run per core; then the same load with
# the server killed by SIGKILL in the middle, and every run it had acknowledged found again after a
# restart. Not part of the test command (it takes some minutes and a release build).
#   bench/server_load.sh [PLAYERS] [SECONDS]      defaults: 300 players, 60 s
#   MR_LOAD_RUNS=N       records in the pool (default 3000; more than the load submits are not needed)
#   MR_LOAD_THINK_MS=N   each player's pause between rounds (default 0: as fast as the server answers)
#   MR_LOAD_DATABASES="sqlite postgres"
#   MR_LOAD_CPUS=0-3     the cores the server may use (taskset), for figures per core on a shared machine
#
# Measured once (a shared 15-core machine busy with other builds; the server pinned to 4 cores with
# MR_LOAD_CPUS=0-3; 300 players, no pause; 18,664 recorded runs): a replay costs 6.8 ms on one core
# (147 runs a second per core; runs of 40 game seconds on average). The server accepted 436 runs a
# second on SQLite and 472 on PostgreSQL while fresh runs lasted, at run p50/p99 of 316/830 ms and
# 331/785 ms (that is saturation: 300 players with no pause), board reads 17/378 and 16/261 ms;
# 9.8 and 10.9 CPU ms per accepted run with all the traffic around it. SIGKILL under load: 13,085
# and 14,156 acknowledged runs, none lost.
set -euo pipefail
cd "$(dirname "$0")/.."
players="${1:-300}"
seconds="${2:-60}"
runs="${MR_LOAD_RUNS:-3000}"
think="${MR_LOAD_THINK_MS:-0}"
databases="${MR_LOAD_DATABASES:-sqlite postgres}"
build=build/native-release
cmake --preset native-release -DMR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "${MR_JOBS:-$(nproc)}" --target mergeroll-server server_load >/dev/null
server="$build/mergeroll-server"
load="$build/bench/server_load"

records="$build/server-load-records-$runs.jsonl"
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
[ -s "$records" ] || "$load" record "$records" "$runs" "$jobs"
echo "== replay cost (one core)"
"$load" replay "$records" 300

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  if [ -d "$work/pg/data" ]; then as_pg /usr/lib/postgresql/15/bin/pg_ctl -D "$work/pg/data" -m immediate stop >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
as_pg() { if [ "$(id -u)" = 0 ]; then setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"; else "$@"; fi; }

start_server() {  # DATABASE → sets port and server_pid
  : > "$work/server.out"
  local pin=()
  [ -n "${MR_LOAD_CPUS:-}" ] && pin=(taskset -c "$MR_LOAD_CPUS")
  "${pin[@]}" "$server" --port 0 --database "$1" --threads 64 --address-rate 100000000 --player-rate 100000000 \
    --signup-rate 100000000 >"$work/server.out" 2>&1 &
  server_pid=$!
  pids+=("$server_pid")
  while ! grep -q listening "$work/server.out"; do
    kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.out"; exit 1; }
    sleep 0.05
  done
  port=$(sed -n 's/^listening on .*:\([0-9]*\)$/\1/p' "$work/server.out")
}
cpu_seconds() {  # PID → user+system seconds
  awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"
}

for db in $databases; do
  case "$db" in
    sqlite) url() { echo "sqlite:$work/$1.db"; } ;;
    postgres)
      if [ ! -x /usr/lib/postgresql/15/bin/initdb ]; then echo "PostgreSQL 15 is not installed: left out"; continue; fi
      mkdir -p "$work/pg"
      [ "$(id -u)" = 0 ] && chown nobody:nogroup "$work/pg" && chmod 700 "$work/pg"
      as_pg /usr/lib/postgresql/15/bin/initdb -D "$work/pg/data" -U mergeroll --auth=trust -E UTF8 --no-instructions >/dev/null
      as_pg /usr/lib/postgresql/15/bin/pg_ctl -D "$work/pg/data" -l "$work/pg/log" -w \
        -o "-c listen_addresses= -c unix_socket_directories=$work/pg -c max_connections=200" start >/dev/null
      for d in load kill; do
        as_pg /usr/lib/postgresql/15/bin/psql -h "$work/pg" -U mergeroll -d postgres -qc "CREATE DATABASE $d" >/dev/null
      done
      url() { echo "postgresql:///$1?host=$work/pg&user=mergeroll"; } ;;
    *) echo "no database $db" >&2; exit 2 ;;
  esac

  echo "== $db: $players players for $seconds s"
  start_server "$(url load)"
  before=$(cpu_seconds "$server_pid")
  "$load" load "$port" "$records" "$players" "$seconds" "$think" "$work/$db-load-acked" | tee "$work/$db-load.txt"
  after=$(cpu_seconds "$server_pid")
  accepted=$(wc -l <"$work/$db-load-acked")
  awk -v a="$accepted" -v c="$(echo "$after - $before" | bc -l)" -v s="$seconds" -v n="$(nproc)" 'BEGIN {
    printf "  server: %.1f CPU seconds (the machine has %d cores) for %d accepted runs: %.1f CPU ms per accepted run (replay, storage and the requests around it), %.1f accepted runs a second\n", c, n, a, a ? 1000 * c / a : 0, a / s }'
  kill "$server_pid"; wait "$server_pid" 2>/dev/null || true

  echo "== $db: SIGKILL under load"
  start_server "$(url kill)"
  half=$(( seconds / 2 > 5 ? seconds / 2 : 5 ))
  "$load" load "$port" "$records" "$players" "$(( half * 2 ))" "$think" "$work/$db-kill-acked" >"$work/$db-kill.txt" &
  load_pid=$!
  sleep "$half"
  kill -9 "$server_pid"
  wait "$load_pid" || true
  echo "  $(wc -l <"$work/$db-kill-acked") runs acknowledged before the kill"
  start_server "$(url kill)"
  "$load" verify "$port" "$records" "$work/$db-kill-acked"
  kill "$server_pid"; wait "$server_pid" 2>/dev/null || true
done
