#!/usr/bin/env bash
# Fuzzes the readers of the e-invoice system's answers with libFuzzer, one at a time:
#   tools/fuzz/run_efactura.sh READER SECONDS [WORKDIR]     READER: upload, state or messages
# Builds the target with clang (address and undefined-behaviour sanitizers) from the readers'
# source, seeds it with the stand-in's answers and the test tables' bodies, and runs it for SECONDS
# on one core. Crashing inputs land in WORKDIR/crashes/READER; add each as a row of the tables in
# tests/efactura_transport/AnswersTest.cpp. Not part of the build or the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
reader=${1:?reader: upload, state or messages}
seconds=${2:?seconds}
work=${3:-/var/tmp/ruvazur-fuzz-efactura}
case "$reader" in upload) n=1 ;; state) n=2 ;; messages) n=3 ;; *) echo "unknown reader $reader" >&2; exit 2 ;; esac
mkdir -p "$work/bin" "$work/corpus/$reader" "$work/crashes/$reader" "$work/seeds/$reader"

bin="$work/bin/fuzz_efactura_$reader"
sources=("$root/tools/fuzz/fuzz_efactura_answers.cpp" "$root/src/efactura/transport/Answers.cpp")
if [ ! -x "$bin" ] || [ -n "$(find "${sources[@]}" "$0" -newer "$bin")" ]; then
  clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -DEFACTURA_READER=$n -I"$root/src" "${sources[@]}" \
    $(pkg-config --cflags --libs Qt6Core liborcus-0.17) -o "$bin"
fi

# Seeds: answers of every kind the readers know.
seeds="$work/seeds/$reader"
printf '<?xml version="1.0"?>\n<header xmlns="mfp:anaf:dgti:spv:respUploadFisier:v1" ExecutionStatus="0" index_incarcare="5013"/>' >"$seeds/upload-ok"
printf '<header ExecutionStatus="1"><Errors errorMessage="CIF introdus= x nu este un numar"/></header>' >"$seeds/upload-refused"
printf '<header xmlns="mfp:anaf:dgti:efactura:stareMesajFactura:v1" stare="ok" id_descarcare="3900000001"/>' >"$seeds/state-ok"
printf '<header stare="XML cu erori nepreluat de sistem"/>' >"$seeds/state-unreadable"
printf '{"mesaje":[{"data_creare":"202612110915","cif":"18547290","id_solicitare":"4100000001","detalii":"d","tip":"FACTURA PRIMITA","id":"3900000001"}],"titlu":"Lista"}' >"$seeds/messages"
printf '{"eroare":"Nu exista mesaje in ultimele 5 zile","titlu":"Lista Mesaje"}' >"$seeds/messages-none"
printf '<header><Error errorMessage="E: validari globale  eroare regula: BR-RO-010, mesaj: x"/></header>' >"$seeds/errors"
(cd "$seeds" && rm -f answer.zip && zip -q answer.zip upload-ok state-ok errors)

cd "$work/crashes/$reader"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} exec "$bin" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
  -timeout=25 -print_final_stats=1 ${FUZZ_FLAGS:-} "$work/corpus/$reader" "$seeds"
