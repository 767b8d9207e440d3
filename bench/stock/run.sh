#!/usr/bin/env bash
# The article imports and the stock picker: import against COPY, memory, picker first screen.
#   bench/stock/run.sh [FOLDER] [PORT] [import] [picker]
# Uses (and on the first run creates) a cluster of its own in FOLDER (default
# /var/tmp/benchpg-stock/data) on PORT (default: a free one from 28550) with the demo database "stockbench"; the
# benchmark adds a warehouse of 50,000 stocked articles to it once. Stops the cluster when done.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${RUVAZUR_BUILD_DIR:-$root/build}
folder=${1:-/var/tmp/benchpg-stock/data}
port=${2:-$("$root/scripts/pg-cluster.sh" free-port 28550)}
shift $(( $# < 2 ? $# : 2 ))
trap '"$root/scripts/pg-cluster.sh" stop "$folder"' EXIT
"$root/scripts/pg-cluster.sh" start "$folder" "$port" --scratch
export PGPASSWORD=vaprik
if ! psql -X -qtA -h 127.0.0.1 -p "$port" -U zelto -d stockbench -c "select 1 from articol limit 1" >/dev/null 2>&1; then
  "$root/scripts/db-create.sh" "$folder" "$port" stockbench
fi
[ -x "$build/bench/stock/bench_stock" ] || { echo "build the target bench_stock first (this script builds nothing)" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
"$build/bench/stock/bench_stock" 127.0.0.1 "$port" stockbench "$@" 2> >(grep -v propagateSizeHints >&2)
