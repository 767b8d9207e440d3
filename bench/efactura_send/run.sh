#!/usr/bin/env bash
# Sending 200 generated e-invoices to the e-invoice stand-in (its own process), on the demo database
# in a temporary cluster: the program's own processor time and the event loop's longest stall.
#   bench/efactura_send/run.sh [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${RUVAZUR_BUILD_DIR:-$root/build}
dir=$(mktemp -d /var/tmp/ruvazur-bench.XXXXXX); chmod 755 "$dir"
trap '"$root/scripts/pg-cluster.sh" stop "$dir/data"; rm -rf "$dir"' EXIT
port=$("$root/scripts/pg-cluster.sh" free-port 28850)
"$root/scripts/pg-cluster.sh" start "$dir/data" "$port" --scratch
"$root/scripts/db-create.sh" "$dir/data" "$port" bench
# 200 copies of the demo invoice EF2 (two VAT rates), numbered BS1..BS200.
PGPASSWORD=vaprik psql -h 127.0.0.1 -p "$port" -U zelto -d bench -qAt -v ON_ERROR_STOP=1 <<'SQL'
INSERT INTO doc (data_doc, tip_doc, nr_doc, emitent, operator, moneda, curs, partener, eu_punct_lucru, data_emitere,
                 data_scadenta, banca_eu, cont_banca_eu)
SELECT d.data_doc, 'FactCI', 'BS' || g, d.emitent, d.operator, d.moneda, d.curs, d.partener, d.eu_punct_lucru,
       d.data_emitere, d.data_scadenta, d.banca_eu, d.cont_banca_eu
  FROM doc d, generate_series(1, 200) g WHERE d.tip_doc = 'FactCI' AND d.nr_doc = 'EF2';
INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret, pret_vanz_lei_initial)
SELECT p.data_doc, 'FactCI', 'BS' || g, p.scv, p.articol, p.um, p.cant, p.pret, p.pret_vanz_lei_initial
  FROM doc_poz p, generate_series(1, 200) g WHERE p.tip_doc = 'FactCI' AND p.nr_doc = 'EF2';
SQL
"$build/bench/efactura_send/bench_efactura_send" 127.0.0.1 "$port" bench "${1:-3}"
