#!/usr/bin/env bash
# Fills a demo database (made by db-create.sh without --no-demo) with large volumes, inside
# the server, in one transaction: either everything is added or nothing.
#   db-scale.sh FOLDER PORT DBNAME [articles] [partners] [estimates] [lines]
# Defaults: 500000 articles, 50000 partners, 100000 estimates, 1000000 estimate lines.
set -euo pipefail

[ $# -ge 3 ] || { echo "usage: $0 FOLDER PORT DBNAME [articles] [partners] [estimates] [lines]" >&2; exit 2; }
dir=$1 port=$2 name=$3
articles=${4:-500000} partners=${5:-50000} estimates=${6:-100000} lines=${7:-1000000}
for v in articles partners estimates lines; do
  [[ "${!v}" =~ ^[1-9][0-9]{0,9}$ ]] || { echo "$v must be a positive whole number: ${!v}" >&2; exit 2; }
done
root=$(cd "$(dirname "$0")/.." && pwd)
PGBIN=${PGBIN:-/usr/lib/postgresql/15/bin}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

start=$(date +%s)
as_owner "$PGBIN/psql" -h "$dir" -p "$port" -U postgres -d "$name" -X -q -v ON_ERROR_STOP=1 \
  -v articles="$articles" -v partners="$partners" -v estimates="$estimates" -v lines="$lines" \
  -f - <"$root/db/scale/scale.sql"
echo "scale data added in $(( $(date +%s) - start )) s"
