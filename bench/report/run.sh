#!/usr/bin/env bash
# The report engine benchmark (no database): a 300-line estimate and 1,000 barcode labels to PDF.
#   bench/report/run.sh        RUVAZUR_BENCH_KEEP=1 keeps the PDFs for a look
# Exits non-zero when the estimate misses its goal. Builds nothing: build the target
# bench_report first (cmake --build build --target bench_report).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${RUVAZUR_BUILD_DIR:-$root/build}
export QT_QPA_PLATFORM=offscreen
exec "$build/bench/report/bench_report"
