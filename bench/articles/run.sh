#!/usr/bin/env bash
# The article list on a scale database: prefix search, selective search, memory, editor.
#   bench/articles/run.sh [FOLDER] [PORT] [measures...]
# Uses (and on the first run creates, a few minutes) a cluster of its own in FOLDER (default
# /var/tmp/ruvazur-articles-bench/data) on PORT (default: a free one from 28650) with the database "scale" filled
# by scripts/db-scale.sh, and stops that cluster when done.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${RUVAZUR_BUILD_DIR:-$root/build}
folder=${1:-/var/tmp/ruvazur-articles-bench/data}
port=${2:-$("$root/scripts/pg-cluster.sh" free-port 28650)}
trap '"$root/scripts/pg-cluster.sh" stop "$folder"' EXIT
"$root/scripts/pg-cluster.sh" start "$folder" "$port"
export PGPASSWORD=vaprik
if [ "$(psql -X -qtA -h 127.0.0.1 -p "$port" -U zelto -d scale -c "select count(*) >= 500000 from articol" 2>/dev/null)" != t ]; then
  "$root/scripts/db-create.sh" "$folder" "$port" scale
  "$root/scripts/db-scale.sh" "$folder" "$port" scale
fi
[ -x "$build/bench/articles/bench_articles" ] || { echo "build the target bench_articles first (this script builds nothing)" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen ODBCSYSINI="$root/config" XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
"$build/bench/articles/bench_articles" 127.0.0.1 "$port" scale "${@:3}" 2> >(grep -v propagateSizeHints >&2)
