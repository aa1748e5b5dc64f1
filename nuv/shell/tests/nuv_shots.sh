#!/usr/bin/env bash
# Screenshots of nuv on a fresh demo database: the login dialog, the main
# window with its work-done and tools menus, and the first child window.
# usage: nuv_shots.sh BUILD_DIR OUT_DIR      (needs xvfb-run, xdotool, ImageMagick)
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
import -window root "$out/nuv-login.png"
shots_nuv_login
import -window root "$out/nuv-first-child.png"
focus "WELM 77"
xdotool key alt+e; sleep 1
import -window root "$out/nuv-main-menu-work-done.png"
xdotool key Escape; sleep 0.3
focus "WELM 77"
xdotool key alt+r; sleep 1
import -window root "$out/nuv-main-menu-tools.png"
xdotool key Escape
