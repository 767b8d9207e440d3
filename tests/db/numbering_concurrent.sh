#!/usr/bin/env bash
# Two connections take 200 numbers each from the same series at the same time: every number
# must be handed out once.
set -euo pipefail
: "${RUVAZUR_TEST_PGPORT:?run the tests through scripts/test.sh}"
host=${RUVAZUR_TEST_PGHOST:-127.0.0.1}
template=${RUVAZUR_TEST_TEMPLATE:-ruvazur_template}
db="t_num_$$_$RANDOM"
tmp=$(mktemp -d)
export PGPASSWORD=vaprik
psql() { command psql -h "$host" -p "$RUVAZUR_TEST_PGPORT" -U zelto -v ON_ERROR_STOP=1 -qtA "$@"; }
psql -d postgres -c "CREATE DATABASE $db TEMPLATE $template" >/dev/null
trap 'psql -d postgres -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null; rm -rf "$tmp"' EXIT

psql -d "$db" -c "update serie_doc set nr_curent = 1000 where tip_doc = 'BC' and magazie = 'M1'" >/dev/null

calls() {  # one autocommitted call per number, as the client does
  for _ in $(seq 1 200); do
    echo "select cast(vser_nr_doc as varchar(15)) from o_gen_calc_nr_doc('BC', '$1', 'M1', date '2026-03-02');"
  done
}
calls ZELTO | psql -d "$db" >"$tmp/a" &
pa=$!
calls JOHN | psql -d "$db" >"$tmp/b" &
pb=$!
wait $pa
wait $pb

total=$(cat "$tmp/a" "$tmp/b" | grep -c .)
unique=$(cat "$tmp/a" "$tmp/b" | sort -u | grep -c .)
last=$(psql -d "$db" -c "select nr_curent from serie_doc where tip_doc = 'BC' and magazie = 'M1'")
if [ "$total" -ne 400 ] || [ "$unique" -ne 400 ]; then
  echo "FAIL: $total numbers, $unique distinct" >&2
  exit 1
fi
expected=$(seq 1001 1400 | sed 's/^/BC1/' | sort)
if [ "$last" -ne 1400 ] || [ "$(cat "$tmp/a" "$tmp/b" | sort)" != "$expected" ]; then
  echo "FAIL: counter at $last, numbers not exactly BC11001..BC11400" >&2
  exit 1
fi
echo "ok: numbering_concurrent ($unique distinct numbers)"
