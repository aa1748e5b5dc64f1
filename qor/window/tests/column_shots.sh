#!/usr/bin/env bash
# Screenshots of the list page's grids: the default window with every column
# title whole, and the definition grid scrolled sideways with the filter boxes
# over their columns (boxes of columns out of view hidden).
# usage: column_shots.sh BUILD_DIR OUT_DIR      (needs xvfb-run, xdotool, ImageMagick)
set -euo pipefail
if [ -z "${QOR_SHOTS_INNER:-}" ]; then
  build="$(cd "$1" && pwd)"; mkdir -p "$2"; out="$(cd "$2" && pwd)"
  work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
  export QOR_DEMO_PASSWORD="Slike.$(head -c 6 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
  "$build/bin/qor" --create-demo-db "$work/demo.db" >/dev/null
  printf '[Database]\nDefaultAlias=DEMO\n\n[Alias:DEMO]\nDriver=SQLite\nFile=%s\n' "$work/demo.db" > "$work/NUV.INI"
  printf '[SLIKE]\n' > "$work/QOR.ini"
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
import -window root "$out/qor-list-titles.png"
# Over the definition grid's rows: the horizontal wheel (buttons 6 and 7) scrolls it sideways.
xdotool mousemove "$((X + 500))" "$((Y + 200))"
for _ in $(seq 12); do xdotool click 7; sleep 0.05; done
sleep 1
import -window root "$out/qor-list-scrolled.png"
