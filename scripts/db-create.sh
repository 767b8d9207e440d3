#!/usr/bin/env bash
# Creates a database from db/ in a running cluster started by pg-cluster.sh.
#   db-create.sh FOLDER PORT DBNAME [--no-demo]
# The database is owned by zelto. Files run in order: schema/, routines/, views/, extension/
# (our own schema ruvazur beside the suite's), demo/.
set -euo pipefail

dir=$1 port=$2 name=$3 demo=yes
[ "${4:-}" = "--no-demo" ] && demo=no
root=$(cd "$(dirname "$0")/.." && pwd)
PGBIN=${PGBIN:-/usr/lib/postgresql/15/bin}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
psql_admin() { PGOPTIONS="-c client_min_messages=warning" as_owner "$PGBIN/psql" -h "$dir" -p "$port" -U postgres -qtA -v ON_ERROR_STOP=1 "$@"; }

psql_admin -d postgres -c "DROP DATABASE IF EXISTS \"$name\" WITH (FORCE)" >/dev/null
psql_admin -d postgres -c "CREATE DATABASE \"$name\" OWNER zelto ENCODING 'UTF8' TEMPLATE template0" >/dev/null

folders=(schema routines views extension)
[ "$demo" = yes ] && folders+=(demo)
files=()
for f in "${folders[@]}"; do
  while IFS= read -r file; do files+=("$file"); done < <(find "$root/db/$f" -maxdepth 1 -name '*.sql' | sort)
done
# Everything is created as zelto so that the program's login owns its tables.
{
  echo "SET client_min_messages = warning;"
  echo "SET ROLE zelto;"
  for file in "${files[@]}"; do cat "$file"; echo; done
} | psql_admin -d "$name" -1 >/dev/null
