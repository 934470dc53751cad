# A throwaway PostgreSQL server for the tests: initdb into a temporary folder, loopback port only.
# PostgreSQL refuses to run as root, so as root the server runs as the postgres user.
# Sets KAVLO_TEST_DATABASE to a libpq connection string.

pg_bin() {
  local dir
  dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$dir" ] || { echo "no PostgreSQL server found" >&2; return 1; }
  echo "$dir"
}

as_pg_user() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# Below the kernel's ephemeral range, so no outgoing connection holds the port.
free_port() {
  local port
  for port in $(shuf -i 20000-32000 -n 50); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return 0; fi
  done
  return 1
}

start_test_database() {
  local bin
  bin=$(pg_bin)
  KAVLO_PG_DIR=$(mktemp -d /tmp/kavlo-pg.XXXXXX)
  [ "$(id -u)" -eq 0 ] && chown postgres: "$KAVLO_PG_DIR"
  as_pg_user "$bin/initdb" -D "$KAVLO_PG_DIR/data" -A trust -U postgres -E UTF8 --no-sync >/dev/null
  # A port found free can be taken before the server binds it: try another a few times.
  local port attempt
  for attempt in 1 2 3 4 5; do
    port=$(free_port)
    if as_pg_user "$bin/pg_ctl" -D "$KAVLO_PG_DIR/data" -l "$KAVLO_PG_DIR/server.log" -w -t 60 \
      -o "-h 127.0.0.1 -p $port -k $KAVLO_PG_DIR -F -c fsync=off" start >/dev/null; then
      break
    fi
    [ "$attempt" -lt 5 ] || return 1
  done
  export KAVLO_TEST_DATABASE="host=127.0.0.1 port=$port user=postgres dbname=postgres"
  echo "scripts/test: PostgreSQL on 127.0.0.1:$port"
}

stop_test_database() {
  [ -n "${KAVLO_PG_DIR:-}" ] || return 0
  as_pg_user "$(pg_bin)/pg_ctl" -D "$KAVLO_PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$KAVLO_PG_DIR"
  KAVLO_PG_DIR=""
}
