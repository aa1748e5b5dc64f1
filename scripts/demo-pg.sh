#!/usr/bin/env bash
# demo-pg.sh [qor|nuv] [program arguments]
# Starts a private PostgreSQL server the way the tests start theirs (its own
# temporary data folder and port, loopback only, a random password handed to
# the programs in PGPASSWORD and nowhere else), seeds the demo into it and runs
# the program on it. The server stops and its folder goes when the program
# ends, also on Ctrl+C.
set -euo pipefail
program=qor
case "${1:-}" in qor|nuv) program="$1"; shift ;; esac
bin="build/bin"
[ -x "$bin/$program" ] || { echo "$bin/$program is not built." >&2; exit 2; }

pg_user=qor
source scripts/pg.sh
# A signal ends the script through its EXIT trap, which stops the server.
trap 'exit 130' INT
trap 'exit 143' TERM HUP
unset QOR_TEST_PG_HOST QOR_TEST_PG_PORT QOR_TEST_PG_USER

"$pg_bin/createdb" -h 127.0.0.1 -p "$pg_port" -U "$pg_user" nuv
# The connection file lives beside the server and goes with it; no password in it.
export NUV_INI="$pg_dir/NUV.INI"
"$bin/nuvini-alias" "$NUV_INI" DEMO_PG 127.0.0.1 "$pg_port" nuv "$pg_user"
"$bin/qor" --create-demo-db DEMO_PG
echo

# Not exec: this shell stays to stop the server when the program ends.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting $program on a virtual display (xvfb-run)."
  xvfb-run -a -s "-screen 0 1400x900x24" "$bin/$program" "$@"
else
  "$bin/$program" "$@"
fi
