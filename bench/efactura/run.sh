#!/usr/bin/env bash
# The e-invoice benchmarks on the demo database in a temporary cluster: one client invoice of
# 300 lines (parts and labour, two VAT rates), then 1,000 invoices of 5 lines generated from the
# e-invoice window.
#   bench/efactura/run.sh [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${RUVAZUR_BUILD_DIR:-$root/build}
dir=$(mktemp -d /var/tmp/ruvazur-bench.XXXXXX); chmod 755 "$dir"
trap '"$root/scripts/pg-cluster.sh" stop "$dir/data"; rm -rf "$dir"' EXIT
port=$("$root/scripts/pg-cluster.sh" free-port 28750)
"$root/scripts/pg-cluster.sh" start "$dir/data" "$port" --scratch
"$root/scripts/db-create.sh" "$dir/data" "$port" bench
PGPASSWORD=vaprik psql -h 127.0.0.1 -p "$port" -U zelto -d bench -qAt -v ON_ERROR_STOP=1 <<'SQL'
INSERT INTO doc (data_doc, tip_doc, nr_doc, emitent, operator, moneda, curs, partener, eu_punct_lucru, data_emitere,
                 data_scadenta)
VALUES (current_date, 'FactCI', 'BENCH300', 'ZELTO', 'ZELTO', 'Lei', 1, 'Transilvania Logistic SRL', 'Sediu Cluj',
        current_date, current_date + 30);
WITH ops AS (SELECT row_number() OVER (ORDER BY articol) - 1 AS i, articol, um, pret_vanz_lei
               FROM articol WHERE da_nu_operatie AND tip_tratare_tva = 'TVA'),
     parts AS (SELECT row_number() OVER (ORDER BY articol) - 1 AS i, articol, um, pret_vanz_lei
                 FROM articol WHERE NOT da_nu_operatie AND tip_tratare_tva = 'TVA')
INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret, pret_vanz_lei_initial)
SELECT current_date, 'FactCI', 'BENCH300', g, coalesce(o.articol, p.articol), coalesce(o.um, p.um),
       CASE WHEN o.articol IS NOT NULL THEN 0.5 * (1 + g % 4) ELSE 1 + g % 3 END,
       round((coalesce(o.pret_vanz_lei, p.pret_vanz_lei) * 0.95)::numeric, 2), coalesce(o.pret_vanz_lei, p.pret_vanz_lei)
  FROM generate_series(1, 300) g
  LEFT JOIN ops o ON g % 4 = 0 AND o.i = g % (SELECT count(*) FROM ops)
  LEFT JOIN parts p ON g % 4 <> 0 AND p.i = g % (SELECT count(*) FROM parts);
INSERT INTO doc (data_doc, tip_doc, nr_doc, emitent, operator, moneda, curs, partener, eu_punct_lucru, data_emitere,
                 data_scadenta)
SELECT current_date, 'FactCI', 'BATCH' || lpad(g::text, 4, '0'), 'ZELTO', 'ZELTO', 'Lei', 1, 'Transilvania Logistic SRL',
       'Sediu Cluj', current_date, current_date + 30
  FROM generate_series(1, 1000) g;
INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret)
SELECT p.data_doc, p.tip_doc, 'BATCH' || lpad(g::text, 4, '0'), p.scv, p.articol, p.um, p.cant, p.pret
  FROM doc_poz p CROSS JOIN generate_series(1, 1000) g
 WHERE p.tip_doc = 'FactCI' AND p.nr_doc = 'BENCH300' AND p.scv <= 5;
ANALYZE doc_poz;
SQL
export QT_QPA_PLATFORM=offscreen ODBCSYSINI="$root/config"
status=0
"$build/bench/efactura/bench_efactura" 127.0.0.1 "$port" bench "${1:-30}" || status=1
"$build/bench/efactura/bench_efactura_batch" 127.0.0.1 "$port" bench || status=1
exit $status
