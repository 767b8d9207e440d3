#!/usr/bin/env bash
# A private PostgreSQL 15 cluster in a folder of its own.
#   pg-cluster.sh start FOLDER PORT [--scratch]   initialise (first time) and start; creates login
#                                     zelto/vaprik. The server keeps its durable defaults, since a
#                                     shop may type its day's work into it; --scratch (tests and
#                                     benchmarks) trades durability for speed with fsync=off
#   pg-cluster.sh restart FOLDER      restart it with the same settings (fast shutdown)
#   pg-cluster.sh stop FOLDER         stop it (fast shutdown)
#   pg-cluster.sh free-port [FROM]    print a TCP port no socket uses, outside the client-port range
# The server runs as the postgres user when started by root (initdb refuses root).
set -euo pipefail

PGBIN=${PGBIN:-/usr/lib/postgresql/15/bin}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# A port no socket uses in any state (a client port lingering in TIME-WAIT refuses a bind as
# well), outside the range the kernel hands out to clients.
port_taken() {
  local hex
  hex=$(printf ':%04X' "$1")
  (echo >"/dev/tcp/127.0.0.1/$1") 2>/dev/null ||
    awk -v p="$hex" 'FNR > 1 && substr($2, length($2) - 4) == p { found = 1 } END { exit !found }' \
      /proc/net/tcp /proc/net/tcp6 2>/dev/null
}

free_port() {
  local port=${1:-25432} low=32768 high=60999
  read -r low high </proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || true
  while :; do
    if [ "$port" -ge "$low" ] && [ "$port" -le "$high" ]; then port=$((high + 1)); fi
    port_taken "$port" || break
    port=$((port + 1))
  done
  echo "$port"
}

start() {
  local dir=$1 port=$2 durability=""
  [ "${3:-}" = "--scratch" ] && durability="-c fsync=off"
  [[ "$port" =~ ^[0-9]+$ ]] || { echo "port must be a number: $port" >&2; exit 2; }
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
  chmod 700 "$dir"
  if [ ! -f "$dir/PG_VERSION" ]; then
    as_owner "$PGBIN/initdb" -D "$dir" -E UTF8 --locale=C.UTF-8 -U postgres \
      --auth-local=trust --auth-host=scram-sha-256 >"$dir.initdb.log" 2>&1 ||
      { cat "$dir.initdb.log" >&2; exit 1; }
  fi
  # A server already running with the other durability is started again with the asked one.
  if as_owner "$PGBIN/pg_ctl" -D "$dir" status >/dev/null 2>&1 &&
     [ "$(grep -c 'fsync=off' "$dir/postmaster.opts" 2>/dev/null)" != "$([ -n "$durability" ] && echo 1 || echo 0)" ]; then
    as_owner "$PGBIN/pg_ctl" -D "$dir" -m fast -w stop >/dev/null
  fi
  if as_owner "$PGBIN/pg_ctl" -D "$dir" status >/dev/null 2>&1; then
    echo "cluster in $dir already running" >&2
  else
    as_owner "$PGBIN/pg_ctl" -D "$dir" -l "$dir/server.log" -w -t 60 \
      -o "-p $port -k $dir -c listen_addresses=127.0.0.1 $durability -c max_connections=200" start >/dev/null
  fi
  as_owner "$PGBIN/psql" -h "$dir" -p "$port" -U postgres -d postgres -qtA -v ON_ERROR_STOP=1 <<'SQL' >/dev/null
DO $$ BEGIN
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'zelto') THEN
    CREATE ROLE zelto LOGIN CREATEDB PASSWORD 'vaprik';
  END IF;
END $$;
-- Dropping a test database WITH (FORCE) must also end an autovacuum worker inside it.
GRANT pg_signal_backend TO zelto;
SQL
}

restart() {
  local dir=$1
  as_owner "$PGBIN/pg_ctl" -D "$dir" -m fast -w -t 60 restart >/dev/null
}

stop() {
  local dir=$1
  [ -f "$dir/PG_VERSION" ] || return 0
  as_owner "$PGBIN/pg_ctl" -D "$dir" -m fast -w stop >/dev/null 2>&1 || true
}

case "${1:-}" in
  start) start "$2" "$3" "${4:-}" ;;
  restart) restart "$2" ;;
  stop) stop "$2" ;;
  free-port) free_port "${2:-25432}" ;;
  *) echo "usage: $0 start FOLDER PORT [--scratch] | restart FOLDER | stop FOLDER | free-port [FROM]" >&2; exit 2 ;;
esac
