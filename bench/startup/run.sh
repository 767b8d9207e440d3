#!/usr/bin/env bash
# Start-up to the menu tree being shown, against a bare Qt program that runs the same menu
# query in one window; both offscreen, on a fresh demo database, N runs each (default 20).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${RUVAZUR_BUILD_DIR:-$root/build}
runs=${1:-20}
dir=$(mktemp -d /var/tmp/ruvazur-bench.XXXXXX); chmod 755 "$dir"
trap '"$root/scripts/pg-cluster.sh" stop "$dir/data"; rm -rf "$dir"' EXIT
port=$("$root/scripts/pg-cluster.sh" free-port 58500)
"$root/scripts/pg-cluster.sh" start "$dir/data" "$port"
"$root/scripts/db-create.sh" "$dir/data" "$port" bench
export QT_QPA_PLATFORM=offscreen ODBCSYSINI="$root/config" RUVAZUR_EXIT_AFTER_START=1 XDG_RUNTIME_DIR="$dir"
args=(127.0.0.1 bench ZELTO kru "$port")
measure() {
  local start end total=0
  for _ in $(seq "$runs"); do
    start=$(date +%s%N); "$@" >/dev/null 2>&1; end=$(date +%s%N)
    total=$((total + end - start))
  done
  echo $((total / runs / 1000))
}
"$build/src/app/ruvazur_uvar" "${args[@]}" >/dev/null 2>&1 # warm the caches
app=$(measure "$build/src/app/ruvazur_uvar" "${args[@]}")
bare=$(measure "$build/bench/startup/bench_bare_menu" "${args[@]}")
echo "start-up to menu: program ${app} us, bare Qt + menu query ${bare} us, ratio $(awk "BEGIN{printf \"%.2f\", $app/$bare}") (goal <= 1.3)"
