#!/usr/bin/env bash
# Screenshots of the diagnostics banner on the demo database: the summary
# after the login, the bar of critical filters opened, and the definition list
# narrowed by one critical filter.
# usage: diagnostics_shots.sh BUILD_DIR OUT_DIR      (needs xvfb-run, xdotool, ImageMagick)
set -euo pipefail
if [ -z "${QOR_SHOTS_INNER:-}" ]; then
  build="$(cd "$1" && pwd)"; mkdir -p "$2"; out="$(cd "$2" && pwd)"
  work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
  export QOR_DEMO_PASSWORD="Slike.$(head -c 6 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
  "$build/bin/qor" --create-demo-db "$work/demo.db" >/dev/null
  printf '[Database]\nDefaultAlias=DEMO\n\n[Alias:DEMO]\nDriver=SQLite\nFile=%s\n' "$work/demo.db" > "$work/NUV.INI"
  export NUV_INI="$work/NUV.INI" QOR_SETTINGS_FILE="$work/QOR.ini" QOR_COMPUTER_NAME=SLIKE QOR_SHOTS_INNER=1
  export QOR_AUTOLOGIN_USER=ADMIN QOR_AUTOLOGIN_PASSWORD="$QOR_DEMO_PASSWORD"
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$build" "$out"
fi
build="$1"; out="$2"
"$build/bin/qor" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdotool search --onlyvisible --name "QOR - Qorvant" >/dev/null 2>&1 && break; sleep 0.2; done
sleep 2
win="$(xdotool search --onlyvisible --name "QOR - Qorvant" | head -1)"
eval "$(xdotool getwindowgeometry --shell "$win")"   # X, Y of the window
at() { xdotool mousemove "$((X + $1))" "$((Y + $2))"; }
# Positions inside the 1200x780 window as laid out on a fresh start.
toggle=(1124 36); deleted=(567 71)   # "Odpri napredni filter"; the deleted definitions box

import -window root "$out/qor-diagnostics-banner.png"
at "${toggle[@]}"; xdotool click 1; sleep 1
import -window root "$out/qor-diagnostics-filters.png"
at "${deleted[@]}"; xdotool click 1; sleep 1
import -window root "$out/qor-diagnostics-filtered.png"
