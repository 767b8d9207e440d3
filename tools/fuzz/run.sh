#!/usr/bin/env bash
# Fuzzes the spreadsheet-reading layer with libFuzzer, one format at a time:
#   tools/fuzz/run.sh FORMAT SECONDS [WORKDIR]      FORMAT: xlsx, ods or xls
# FUZZ_FLAGS adds libFuzzer options, e.g. "-fork=1 -ignore_crashes=1" to go on past a crash
# inside a library (the program reads files in a child process, so such a crash only refuses
# the file there).
# Builds the target with clang (address and undefined-behaviour sanitizers) from the layer's
# sources, seeds it with files of our own writers and runs it for SECONDS on one core. Crashing
# inputs land in WORKDIR/crashes; add each as a case to tests/platform/SpreadsheetTest.cpp.
# Not part of the build or the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
format=${1:?format: xlsx, ods or xls}
seconds=${2:?seconds}
work=${3:-/var/tmp/ruvazur-fuzz}
mkdir -p "$work/bin" "$work/corpus/$format" "$work/crashes/$format"

qt="$(pkg-config --cflags --libs Qt6Core)"
libs="$(pkg-config --cflags --libs liborcus-0.17 freexl xlsxwriter)"
if [ ! -x "$work/bin/fuzz_spreadsheet" ] || [ -n "$(find "$root/src/platform/spreadsheet" "$0" -newer "$work/bin/fuzz_spreadsheet")" ]; then
  clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root/src" "$root/tools/fuzz/fuzz_spreadsheet.cpp" "$root"/src/platform/spreadsheet/{Sheet,Workbook,ZipParts,XmlScanner,XlsxImport,OdsImport,XlsImport,BiffExtras}.cpp \
    $qt $libs -o "$work/bin/fuzz_spreadsheet"
  clang++ -std=c++20 -O1 -fPIC -I"$root/tools/workbooks" "$root/tools/fuzz/make_seeds.cpp" \
    "$root/tools/workbooks/WorkbookWriter.cpp" $qt $libs -o "$work/bin/make_seeds"
fi
"$work/bin/make_seeds" "$work/seeds"
cd "$work/crashes/$format"
ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64} exec "$work/bin/fuzz_spreadsheet" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 -timeout=25 \
  -print_final_stats=1 ${FUZZ_FLAGS:-} "$work/corpus/$format" "$work/seeds/$format"
