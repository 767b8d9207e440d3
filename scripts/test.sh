#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds, starts a throwaway PostgreSQL
# cluster, builds the template database from db/, runs CTest and stops the cluster on
# every path. Extra arguments go to ctest (for example -R dataset).
# --sanitize (first argument): the same with AddressSanitizer and UndefinedBehaviorSanitizer,
# built in build-sanitize/; a memory error or undefined behaviour ends its test as a failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RUVAZUR_BUILD_DIR:-$root/build}
if [ "${1:-}" = "--sanitize" ]; then
  shift
  export RUVAZUR_SANITIZE=1
  build=${RUVAZUR_BUILD_DIR:-$root/build-sanitize}
  # Qt and the drivers are not built with the sanitizer: their allocations are not leaks of ours.
  export ASAN_OPTIONS=detect_leaks=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
fi
"$root/scripts/setup.sh"
RUVAZUR_BUILD_DIR=$build "$root/scripts/build.sh"

cluster=$(mktemp -d /var/tmp/ruvazur-test.XXXXXX)
chmod 755 "$cluster"
cleanup() {
  "$root/scripts/pg-cluster.sh" stop "$cluster/data"
  rm -rf "$cluster"
}
trap cleanup EXIT INT TERM

port=$("$root/scripts/pg-cluster.sh" free-port 27000)
"$root/scripts/pg-cluster.sh" start "$cluster/data" "$port" --scratch
"$root/scripts/db-create.sh" "$cluster/data" "$port" ruvazur_template
PGOPTIONS='-c client_min_messages=warning' PGPASSWORD=vaprik psql -h 127.0.0.1 -p "$port" -U zelto -d postgres -qtA \
  -c "ALTER DATABASE ruvazur_template IS_TEMPLATE true" >/dev/null

export RUVAZUR_TEST_PGHOST=127.0.0.1 RUVAZUR_TEST_PGPORT=$port RUVAZUR_TEST_TEMPLATE=ruvazur_template
# The connection tests restart the cluster (they run alone, see tests/CMakeLists.txt).
export RUVAZUR_TEST_PGDATA=$cluster/data
export ODBCSYSINI="$root/config"
cd "$build"
ctest --output-on-failure -j2 "$@"
