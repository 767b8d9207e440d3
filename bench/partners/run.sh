#!/usr/bin/env bash
# The partner benchmarks on a scale database in a temporary cluster: the demo data and the
# scale generator (arguments go to db-scale.sh as articles partners estimates lines), then
#  - search (the default): bench_partners, the partner list's search among 50,000 partners
#    (the other volumes kept small);
#  - ledger: bench_ledger, the customer ledger of the partner with the most documents, with
#    100,000 orders and their invoices and collections (the fleet customer brings one in fifty).
#   bench/partners/run.sh [search|ledger] [articles partners estimates lines] [-- RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${RUVAZUR_BUILD_DIR:-$root/build}
target=bench_partners; defaults=(1000 50000 1000 10000)
case "${1:-}" in
  search) shift ;;
  ledger) shift; target=bench_ledger; defaults=(10000 50000 100000 400000) ;;
esac
scale=(); runs=15
while [ $# -gt 0 ]; do
  if [ "$1" = -- ]; then runs=${2:-15}; break; fi
  scale+=("$1"); shift
done
[ ${#scale[@]} -gt 0 ] || scale=("${defaults[@]}")
dir=$(mktemp -d /var/tmp/ruvazur-bench.XXXXXX); chmod 755 "$dir"
trap '"$root/scripts/pg-cluster.sh" stop "$dir/data"; rm -rf "$dir"' EXIT
port=$("$root/scripts/pg-cluster.sh" free-port 28700)
"$root/scripts/pg-cluster.sh" start "$dir/data" "$port"
"$root/scripts/db-create.sh" "$dir/data" "$port" bench
"$root/scripts/db-scale.sh" "$dir/data" "$port" bench "${scale[@]}"
[ -x "$build/bench/partners/$target" ] || { echo "build the target $target first (this script builds nothing)" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen ODBCSYSINI="$root/config" XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
"$build/bench/partners/$target" 127.0.0.1 "$port" bench "$runs" 2> >(grep -v propagateSizeHints >&2)
