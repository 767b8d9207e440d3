#!/usr/bin/env bash
# The estimate-window benchmark on a scale database in a temporary cluster: the demo data,
# the scale generator (arguments passed on, defaults as db-scale.sh), then one generated
# estimate made up to 300 lines (225 materials, 75 labour operations).
#   bench/service/run.sh [articles partners estimates lines]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${RUVAZUR_BUILD_DIR:-$root/build}
dir=$(mktemp -d /var/tmp/ruvazur-bench.XXXXXX); chmod 755 "$dir"
trap '"$root/scripts/pg-cluster.sh" stop "$dir/data"; rm -rf "$dir"' EXIT
port=$("$root/scripts/pg-cluster.sh" free-port 28600)
"$root/scripts/pg-cluster.sh" start "$dir/data" "$port" --scratch
"$root/scripts/db-create.sh" "$dir/data" "$port" bench
"$root/scripts/db-scale.sh" "$dir/data" "$port" bench "$@"
PGPASSWORD=vaprik psql -h 127.0.0.1 -p "$port" -U zelto -d bench -qAt -v ON_ERROR_STOP=1 <<'SQL'
DELETE FROM doc_poz WHERE tip_doc = 'DevAuto' AND nr_doc = 'S0000001';
WITH ops AS (SELECT row_number() OVER (ORDER BY articol) - 1 AS i, articol, um, pret_vanz_lei
               FROM articol WHERE da_nu_operatie),
     parts AS (SELECT row_number() OVER (ORDER BY articol) - 1 AS i, articol, um, pret_vanz_lei
                 FROM articol WHERE NOT da_nu_operatie AND articol NOT LIKE 'Scala %')
INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret, loc, nr_obiect)
SELECT d.data_doc, 'DevAuto', d.nr_doc, g, coalesce(o.articol, p.articol), coalesce(o.um, p.um), 1 + g % 3,
       coalesce(o.pret_vanz_lei, p.pret_vanz_lei),
       CASE WHEN o.articol IS NOT NULL THEN 'Atelier Mecanica' END, CASE WHEN o.articol IS NOT NULL THEN 'Echipa 1' END
  FROM doc d CROSS JOIN generate_series(1, 300) g
  LEFT JOIN ops o ON g % 4 = 0 AND o.i = g % (SELECT count(*) FROM ops)
  LEFT JOIN parts p ON g % 4 <> 0 AND p.i = g % (SELECT count(*) FROM parts)
 WHERE d.tip_doc = 'DevAuto' AND d.nr_doc = 'S0000001';
ANALYZE doc_poz;
SQL
export QT_QPA_PLATFORM=offscreen ODBCSYSINI="$root/config" RUVAZUR_BENCH_PGDATA="$dir/data"
"$build/bench/service/bench_estimate" 127.0.0.1 "$port" bench S0000001 20
