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
  port=$("$root/scripts/pg-cluster.sh" free-port 55432); echo "$port" >"$portfile"; fi
fresh=no
[ -f "$data/PG_VERSION" ] || fresh=yes
"$root/scripts/pg-cluster.sh" start "$data" "$port" 2>/dev/null
if [ "$fresh" = yes ] || [ "${RUVAZUR_DEMO_RESET:-0}" = 1 ]; then
  echo "Creating the demo database ruvazur_demo on port $port ..."
  "$root/scripts/db-create.sh" "$data" "$port" ruvazur_demo
fi

export ODBCSYSINI="$root/config"
cd "$root"
exe="${RUVAZUR_BUILD_DIR:-$root/build}/src/app/ruvazur_uvar"
args=(127.0.0.1 ruvazur_demo "${RUVAZUR_ISSUER:-ZELTO}" kru "$port")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running under a virtual X server (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$exe" "${args[@]}"
fi
exec "$exe" "${args[@]}"
