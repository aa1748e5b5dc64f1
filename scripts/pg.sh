#!/usr/bin/env bash
# Sourced by the test, bench and demo scripts: starts a private PostgreSQL 15
# server on loopback for this run and stops it again on exit, also on failure.
# Exports QOR_TEST_PG_HOST, QOR_TEST_PG_PORT, QOR_TEST_PG_USER and PGPASSWORD, and for
# tests that stop and start the server QOR_TEST_PG_DATA, QOR_TEST_PG_CTL, QOR_TEST_PG_OPTIONS;
# the server's superuser is $pg_user when the caller sets it (else qor_test).
pg_bin="$(dirname "$(dpkg -L postgresql-15 | grep '/bin/initdb$' | head -n1)")"
pg_dir="$(mktemp -d /tmp/qor-pg.XXXXXX)"
pg_user="${pg_user:-qor_test}"
PGPASSWORD="$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)"
export PGPASSWORD

as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

pg_stop() {
  as_pg "$pg_bin/pg_ctl" -D "$pg_dir/data" -m fast stop >/dev/null 2>&1 || true
  rm -rf "$pg_dir"
}
trap pg_stop EXIT

if [ "$(id -u)" -eq 0 ]; then chown postgres: "$pg_dir"; fi
chmod 700 "$pg_dir"
# The password reaches initdb through a pipe of the server's own user, never a
# file; printf is a builtin, so it shows in no process list either.
as_pg bash -c '"$0" -D "$1" -U "$2" --pwfile=<(printf "%s\n" "$PGPASSWORD") \
  --auth=scram-sha-256 --encoding=UTF8 --locale=C.UTF-8' "$pg_bin/initdb" "$pg_dir/data" "$pg_user" \
  >"$pg_dir/initdb.log" 2>&1 || { cat "$pg_dir/initdb.log"; exit 1; }
# A free loopback port: a random one that nobody answers on; when the server
# still cannot take it (taken in between), another one.
port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
pg_options() {
  echo "-c listen_addresses=127.0.0.1 -c port=$1 -c unix_socket_directories=$pg_dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200"
}
pg_port=""
for attempt in 1 2 3 4 5 6 7 8; do
  port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
  port_free "$port" || continue
  if as_pg "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" -w \
    -o "$(pg_options "$port")" \
    start >/dev/null; then
    pg_port="$port"
    break
  fi
done
[ -n "$pg_port" ] || { cat "$pg_dir/server.log"; exit 1; }

export QOR_TEST_PG_HOST=127.0.0.1 QOR_TEST_PG_PORT="$pg_port" QOR_TEST_PG_USER="$pg_user"
# Tests that restart the server between two actions of a running window.
export QOR_TEST_PG_DATA="$pg_dir/data" QOR_TEST_PG_CTL="$pg_bin/pg_ctl" QOR_TEST_PG_OPTIONS="$(pg_options "$pg_port")"
echo "PostgreSQL $("$pg_bin/postgres" --version | awk '{print $3}') on 127.0.0.1:$pg_port"
