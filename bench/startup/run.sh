#!/usr/bin/env bash
# Start-up to the menu tree being shown, against a bare Qt program on libpq that runs the
# statements the program ran while starting (captured once from the server's log) and shows the
# menu's rows in one window; both offscreen, on a fresh demo database, N runs each (default 20).
# Goal: the program in at most 1.15 times the bare one; exits non-zero when it misses.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${RUVAZUR_BUILD_DIR:-$root/build}
runs=${1:-20}
dir=$(mktemp -d /var/tmp/ruvazur-bench.XXXXXX); chmod 755 "$dir"
trap '"$root/scripts/pg-cluster.sh" stop "$dir/data"; rm -rf "$dir"' EXIT
port=$("$root/scripts/pg-cluster.sh" free-port 28500)
"$root/scripts/pg-cluster.sh" start "$dir/data" "$port" --scratch
"$root/scripts/db-create.sh" "$dir/data" "$port" bench
export QT_QPA_PLATFORM=offscreen ODBCSYSINI="$root/config" RUVAZUR_EXIT_AFTER_START=1 XDG_RUNTIME_DIR="$dir"
args=(127.0.0.1 bench ZELTO kru "$port")
# Microseconds from launching a program to its menu being shown (the program prints the wall
# clock when the shown window has been processed, then ends); the two programs take turns.
once() {
  local start shown
  start=$(date +%s%N)
  shown=$("$@" 2>/dev/null | sed -n 's/^shown at \([0-9]*\) us$/\1/p')
  [ -n "$shown" ] || { echo "no start-up time from $1" >&2; exit 1; }
  echo $((shown - start / 1000))
}
median() { sort -n | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'; }
"$build/src/app/ruvazur_uvar" "${args[@]}" >/dev/null 2>&1 # warm the caches

# One start-up with every statement logged (the settings bench/support/StatementCapture reads).
superuser() {
  local cmd=(psql -X -h "$dir/data" -p "$port" -U postgres -d postgres -qtA -v ON_ERROR_STOP=1 -c "$1")
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "${cmd[@]}"; else "${cmd[@]}"; fi >/dev/null
}
log_statements() {
  superuser "ALTER SYSTEM $1 log_statement${2:-}"
  superuser "ALTER SYSTEM $1 log_line_prefix${3:-}"
  superuser "SELECT pg_reload_conf()"
  sleep 0.3
}
from=$(stat -c %s "$dir/data/server.log")
log_statements SET " = 'all'" " = '<<%u>> '"
"$build/src/app/ruvazur_uvar" "${args[@]}" >/dev/null 2>&1
log_statements RESET
tail -c +$((from + 1)) "$dir/data/server.log" >"$dir/startup-statements.log"
export RUVAZUR_BENCH_STATEMENTS="$dir/startup-statements.log"
echo "statements logged at start-up (the driver's own included): $(grep -c '^<<zelto>> LOG:  \(statement\|execute\)' "$RUVAZUR_BENCH_STATEMENTS")"
app_runs=() bare_runs=()
for _ in $(seq "$runs"); do
  app_runs+=("$(once "$build/src/app/ruvazur_uvar" "${args[@]}")")
  bare_runs+=("$(once "$build/bench/startup/bench_bare_menu" "${args[@]}")")
done
app=$(printf '%s\n' "${app_runs[@]}" | median)
bare=$(printf '%s\n' "${bare_runs[@]}" | median)
ratio=$(awk "BEGIN{printf \"%.2f\", $app/$bare}")
met=$(awk "BEGIN{print ($app <= 1.15 * $bare) ? \"ok\" : \"MISSED\"}")
echo "start-up to the shown menu (median of $runs): program ${app} us, bare Qt + the same statements ${bare} us, ratio $ratio (goal <= 1.15) $met"
[ "$met" = ok ]
