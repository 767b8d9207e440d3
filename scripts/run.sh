#!/usr/bin/env bash
# Builds the program and starts it on the local demo database (created on first use in
# /var/tmp/ruvazur-demo and kept between runs; RUVAZUR_DEMO_RESET=1 rebuilds it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"

data=${RUVAZUR_DEMO_DIR:-/var/tmp/ruvazur-demo}
portfile="$data.port"
if [ -f "$portfile" ]; then port=$(cat "$portfile"); else
  port=$("$root/scripts/pg-cluster.sh" free-port 25432); echo "$port" >"$portfile"; fi
fresh=no
[ -f "$data/PG_VERSION" ] || fresh=yes
"$root/scripts/pg-cluster.sh" start "$data" "$port" 2>/dev/null
# The demo database follows db/: made anew when its files changed since it was made.
stamp="$data.db-version"
version=$(cat "$root"/db/{schema,routines,views,extension,demo}/*.sql | sha256sum | cut -c1-16)
if [ "$fresh" = yes ] || [ "${RUVAZUR_DEMO_RESET:-0}" = 1 ]; then
  echo "Creating the demo database ruvazur_demo on port $port ..."
  "$root/scripts/db-create.sh" "$data" "$port" ruvazur_demo
elif [ "$(cat "$stamp" 2>/dev/null)" != "$version" ]; then
  echo "The database files changed since the demo database was made: making it anew on port $port ..."
  "$root/scripts/db-create.sh" "$data" "$port" ruvazur_demo
fi
echo "$version" >"$stamp"

export ODBCSYSINI="$root/config"
cd "$root"
build="${RUVAZUR_BUILD_DIR:-$root/build}"
exe="$build/src/app/ruvazur_uvar"
args=(127.0.0.1 ruvazur_demo "${RUVAZUR_ISSUER:-ZELTO}" kru "$port")

# The demo's import files (a supplier's producer codes and a medicines price list), made by our
# own writer, for "Actualizare cod la producator" and "Actualizare CANA".
"$build/tools/workbooks/make_demo_workbooks" "$data/fisiere-import"
echo "Demo import files: $data/fisiere-import"

# The report service stand-in answers the label prints at the company's jas_ip_ext
# (127.0.0.1:18080); the VAT-status stand-in answers "ANAF V4" unless RUVAZUR_ANAF_WS_URL
# names another service. Both live as long as the program.
"$build/tools/report_service/ruvazur_report_service" 18080 127.0.0.1 "$port" ruvazur_demo &
services=($!)
if [ -z "${RUVAZUR_ANAF_WS_URL:-}" ]; then
  vat_port=$("$root/scripts/pg-cluster.sh" free-port 18090)
  "$build/tools/vat_service/ruvazur_vat_service" "$vat_port" &
  services+=($!)
  export RUVAZUR_ANAF_WS_URL="http://127.0.0.1:$vat_port"
fi
# The e-invoice stand-in answers "e-Factura" (test environment) unless RUVAZUR_EFACTURA_URL names
# another service.
if [ -z "${RUVAZUR_EFACTURA_URL:-}" ]; then
  efactura_port=$("$root/scripts/pg-cluster.sh" free-port 18095)
  "$build/tools/efactura_service/ruvazur_efactura_service" "$efactura_port" &
  services+=($!)
  export RUVAZUR_EFACTURA_URL="http://127.0.0.1:$efactura_port"
  export RUVAZUR_EFACTURA_OAUTH_URL="$RUVAZUR_EFACTURA_URL" RUVAZUR_EFACTURA_MEDIU=test
fi
stop_services() {
  for pid in "${services[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
}
trap stop_services EXIT INT TERM

status=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running under a virtual X server (xvfb-run)."
  xvfb-run -a -s "-screen 0 1600x1000x24" "$exe" "${args[@]}" || status=$?
else
  "$exe" "${args[@]}" || status=$?
fi
exit "$status"
