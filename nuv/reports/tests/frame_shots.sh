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
shots_start_nuv

wait_for "Prijava"; sleep 1
shots_nuv_login
shots_open_statistics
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
