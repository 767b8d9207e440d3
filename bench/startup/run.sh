#!/usr/bin/env bash
# Start-up to the menu tree being shown, against a bare Qt program that runs the same menu
# query in one window; both offscreen, on a fresh demo database, N runs each (default 20).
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
app_runs=() bare_runs=()
for _ in $(seq "$runs"); do
  app_runs+=("$(once "$build/src/app/ruvazur_uvar" "${args[@]}")")
  bare_runs+=("$(once "$build/bench/startup/bench_bare_menu" "${args[@]}")")
done
app=$(printf '%s\n' "${app_runs[@]}" | median)
bare=$(printf '%s\n' "${bare_runs[@]}" | median)
echo "start-up to the shown menu (median of $runs): program ${app} us, bare Qt + menu query ${bare} us, ratio $(awk "BEGIN{printf \"%.2f\", $app/$bare}") (goal <= 1.3)"
