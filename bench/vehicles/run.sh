#!/usr/bin/env bash
# The vehicle benchmark on a scale database in a temporary cluster: the demo data, the scale
# generator (arguments go to db-scale.sh; by default 100,000 vehicles and about 1,000,000
# documents: 357,000 orders with their estimates, invoices and collections), then one vehicle
# given a history of 100 orders, each with an estimate and its invoice (200 documents).
#   bench/vehicles/run.sh [articles partners estimates lines] [-- RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${RUVAZUR_BUILD_DIR:-$root/build}
scale=(); runs=15
while [ $# -gt 0 ]; do
  if [ "$1" = -- ]; then runs=${2:-15}; break; fi
  scale+=("$1"); shift
done
[ ${#scale[@]} -gt 0 ] || scale=(50000 100000 357000 1000000)
[ -x "$build/bench/vehicles/bench_vehicles" ] || { echo "build the target bench_vehicles first (this script builds nothing)" >&2; exit 2; }
dir=$(mktemp -d /var/tmp/ruvazur-bench.XXXXXX); chmod 755 "$dir"
trap '"$root/scripts/pg-cluster.sh" stop "$dir/data"; rm -rf "$dir"' EXIT
port=$("$root/scripts/pg-cluster.sh" free-port 28800)
"$root/scripts/pg-cluster.sh" start "$dir/data" "$port" --scratch
"$root/scripts/db-create.sh" "$dir/data" "$port" bench
"$root/scripts/db-scale.sh" "$dir/data" "$port" bench "${scale[@]}"
PGPASSWORD=vaprik psql -h 127.0.0.1 -p "$port" -U zelto -d bench -qAt -v ON_ERROR_STOP=1 \
  -f "$root/bench/vehicles/long_history.sql"
export QT_QPA_PLATFORM=offscreen ODBCSYSINI="$root/config" XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
"$build/bench/vehicles/bench_vehicles" 127.0.0.1 "$port" bench SF0000001 "$runs" 2> >(grep -v propagateSizeHints >&2)
