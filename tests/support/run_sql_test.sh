#!/usr/bin/env bash
# Runs one SQL test script in a fresh clone of the template database and drops it after.
set -euo pipefail
file=$1
: "${RUVAZUR_TEST_PGPORT:?run the tests through scripts/test.sh}"
host=${RUVAZUR_TEST_PGHOST:-127.0.0.1}
template=${RUVAZUR_TEST_TEMPLATE:-ruvazur_template}
db="t_sql_$$_$RANDOM"
export PGPASSWORD=vaprik
psql() { command psql -h "$host" -p "$RUVAZUR_TEST_PGPORT" -U zelto -v ON_ERROR_STOP=1 -qtA "$@"; }
psql -d postgres -c "CREATE DATABASE $db TEMPLATE $template" >/dev/null
trap 'psql -d postgres -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null || true' EXIT
PGOPTIONS='-c client_min_messages=warning' psql -d "$db" -f "$file"
echo "ok: $(basename "$file")"
