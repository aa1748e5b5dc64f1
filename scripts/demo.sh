#!/usr/bin/env bash
# Creates the demo database on first use and starts a program on it:
# qor unless the first argument names nuv (./run demo nuv).
set -euo pipefail
# demo.sh pg [qor|nuv]: the same on a private PostgreSQL server instead.
if [ "${1:-}" = pg ]; then shift; exec scripts/demo-pg.sh "$@"; fi
bin="build/bin"
demo_dir="build/demo"
program="qor"
if [ "${1:-}" = "nuv" ] || [ "${1:-}" = "qor" ]; then
  program="$1"
  shift
fi
mkdir -p "$demo_dir"
if [ ! -f "$bin/NUV.INI" ]; then
  printf '[Database]\nDefaultAlias=DEMO\n\n[Alias:DEMO]\nDriver=SQLite\nFile=../demo/demo.db\n' > "$bin/NUV.INI"
fi
if [ ! -f "$demo_dir/demo.db" ]; then
  "$bin/qor" --create-demo-db "$demo_dir/demo.db"
  echo
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting $program on a virtual display (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$bin/$program" "$@"
fi
exec "$bin/$program" "$@"
