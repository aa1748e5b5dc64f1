#!/usr/bin/env bash
# Screenshots of three report frames of the statistics dialog of nuv on a
# fresh demo database, found through the search box.
# usage: frame_shots.sh BUILD_DIR OUT_DIR      (needs xvfb-run, xdotool, ImageMagick)
set -euo pipefail
if [ -z "${NUV_SHOTS_INNER:-}" ]; then
  build="$(cd "$1" && pwd)"; mkdir -p "$2"; out="$(cd "$2" && pwd)"
  work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
  export QOR_DEMO_PASSWORD="Slike.$(head -c 6 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
  "$build/bin/qor" --create-demo-db "$work/demo.db" >/dev/null
  printf '[Database]\nDefaultAlias=DEMO\n\n[Alias:DEMO]\nDriver=SQLite\nFile=%s\n' "$work/demo.db" > "$work/NUV.INI"
  mkdir -m 700 "$work/run"
  export NUV_INI="$work/NUV.INI" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/data" NUV_SHOTS_INNER=1
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$build" "$out"
fi
build="$1"; out="$2"
"$build/bin/nuv" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

wait_for() { for _ in $(seq 50); do xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0; sleep 0.2; done; return 1; }
focus() { xdotool windowfocus --sync "$(xdotool search --onlyvisible --name "$1" | head -1)"; }
search() { xdotool key ctrl+a; xdotool type --delay 30 "$1"; sleep 0.8; }

wait_for "Prijava"; sleep 1
focus "Prijava"
xdotool key alt+u ctrl+a; xdotool type --delay 20 ADMIN
xdotool key alt+g ctrl+a; xdotool type --delay 20 "$QOR_DEMO_PASSWORD"; xdotool key Return
wait_for "WELM 77"; sleep 2
focus "WELM 77"
xdotool key alt+p; sleep 0.5; xdotool key s
wait_for "Statistična poročila"; sleep 1
focus "Statistična poročila"
search "obiski in pacienti"
# "Po starostnih intervalih" checked, so the interval memo shows.
xdotool mousemove 431 263 click 1; sleep 0.5
import -window root "$out/nuv-frame-092i-visits.png"
# Back into the search box.
xdotool mousemove 208 21 click 1; sleep 0.3
search "po kartonih"
import -window root "$out/nuv-frame-081-charts.png"
search "postavljene diagnoze"
import -window root "$out/nuv-frame-241-diagnoses.png"
