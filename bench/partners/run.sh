#!/usr/bin/env bash
# The partner search benchmark on a scale database in a temporary cluster: the demo data and
# the scale generator with 50,000 partners (the other volumes kept small; arguments go to
# db-scale.sh as articles partners estimates lines), then bench_partners.
#   bench/partners/run.sh [articles partners estimates lines] [-- RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${RUVAZUR_BUILD_DIR:-$root/build}
scale=(); runs=15
while [ $# -gt 0 ]; do
  if [ "$1" = -- ]; then runs=${2:-15}; break; fi
  scale+=("$1"); shift
done
[ ${#scale[@]} -gt 0 ] || scale=(1000 50000 1000 10000)
dir=$(mktemp -d /var/tmp/ruvazur-bench.XXXXXX); chmod 755 "$dir"
trap '"$root/scripts/pg-cluster.sh" stop "$dir/data"; rm -rf "$dir"' EXIT
port=$("$root/scripts/pg-cluster.sh" free-port 58700)
"$root/scripts/pg-cluster.sh" start "$dir/data" "$port"
"$root/scripts/db-create.sh" "$dir/data" "$port" bench
"$root/scripts/db-scale.sh" "$dir/data" "$port" bench "${scale[@]}"
cmake --build "$build" --target bench_partners >/dev/null
export QT_QPA_PLATFORM=offscreen ODBCSYSINI="$root/config" XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
"$build/bench/partners/bench_partners" 127.0.0.1 "$port" bench "$runs" 2> >(grep -v propagateSizeHints >&2)
