#!/usr/bin/env bash
# Screenshots of the statistics dialog of nuv on a fresh demo database: three
# parameter pages found through the search box, a print preview, and a PDF
# saved through the file dialog.
# usage: report_shots.sh BUILD_DIR OUT_DIR      (needs xvfb-run, xdotool, ImageMagick)
set -euo pipefail
. "$(dirname "$0")/../../../scripts/shots-common.sh"
if [ -z "${NUV_SHOTS_INNER:-}" ]; then
  shots_demo "$1" "$2"
  shots_own_runtime
  export NUV_SHOTS_INNER=1
  export NUV_SHOTS_PDF="$work/porocilo.pdf"
  xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$build" "$out"
  # The saved PDF must be a real document.
  head -c 5 "$NUV_SHOTS_PDF" | grep -q '%PDF-' && echo "PDF saved: $(stat -c %s "$NUV_SHOTS_PDF") bytes"
  exit 0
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
search "staleži dolo"
import -window root "$out/nuv-report-sick-leave.png"
search "pacientke brez"
import -window root "$out/nuv-report-gynaecology.png"
search "oceni ogro"
import -window root "$out/nuv-report-risk-lists.png"
search "registrskih"
xdotool key alt+p
wait_for "Po registrskih"; sleep 2
import -window root "$out/nuv-report-preview.png"
xdotool key Escape; sleep 0.5
focus "Statistična poročila"
xdotool key alt+d
wait_for "Shrani PDF"; sleep 1
xdotool key ctrl+a; xdotool type --delay 20 "$NUV_SHOTS_PDF"; xdotool key Return
sleep 2
