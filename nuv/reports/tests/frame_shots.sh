#!/usr/bin/env bash
# Screenshots of three report frames of the statistics dialog of nuv on a
# fresh demo database, found through the search box.
# usage: frame_shots.sh BUILD_DIR OUT_DIR      (needs xvfb-run, xdotool, ImageMagick)
set -euo pipefail
. "$(dirname "$0")/../../../scripts/shots-common.sh"
if [ -z "${NUV_SHOTS_INNER:-}" ]; then
  shots_demo "$1" "$2"
  shots_own_runtime
  export NUV_SHOTS_INNER=1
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
