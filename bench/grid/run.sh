#!/usr/bin/env bash
# The data-aware layer on a scale database: memory, filter row, exports.
#   bench/grid/run.sh [FOLDER] [PORT] [measures...]
# Uses (and on the first run creates, ~3 minutes) a cluster of its own in FOLDER (default
# /var/tmp/benchpg/data) on PORT (default: a free one from 28660) with the database "scale" filled by
# scripts/db-scale.sh, and stops that cluster when done. Measures: memory filter export
# (default all).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${RUVAZUR_BUILD_DIR:-$root/build}
folder=${1:-/var/tmp/benchpg/data}
port=${2:-$("$root/scripts/pg-cluster.sh" free-port 28660)}
shift $(( $# < 2 ? $# : 2 ))
trap '"$root/scripts/pg-cluster.sh" stop "$folder"' EXIT
"$root/scripts/pg-cluster.sh" start "$folder" "$port" --scratch
export PGPASSWORD=vaprik
if ! psql -X -qtA -h 127.0.0.1 -p "$port" -U zelto -d scale -c "select 1 from articol limit 1" >/dev/null 2>&1 ||
   [ "$(psql -X -qtA -h 127.0.0.1 -p "$port" -U zelto -d scale -c "select count(*) >= 500000 from articol")" != t ]; then
  "$root/scripts/db-create.sh" "$folder" "$port" scale
  "$root/scripts/db-scale.sh" "$folder" "$port" scale
fi
[ -x "$build/bench/grid/bench_grid" ] || { echo "build the target bench_grid first (this script builds nothing)" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
"$build/bench/grid/bench_grid" 127.0.0.1 "$port" scale "$@" 2> >(grep -v propagateSizeHints >&2)
