#!/usr/bin/env bash
# Screenshots of the statistics dialog of nuv on a fresh demo database: three
# parameter pages found through the search box, a print preview, a PDF saved
# through Qt's file dialog, a report heading in words and Qt's print dialog.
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
shots_start_nuv

wait_for "Prijava"; sleep 1
shots_nuv_login
shots_open_statistics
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
# Qt's own file dialog speaks Slovenian (qt_sl.qm).
import -window root "$out/nuv-file-dialog-sl.png"
xdotool key ctrl+a; xdotool type --delay 20 "$NUV_SHOTS_PDF"; xdotool key Return
sleep 2
# A heading with every parameter in words: one day as one date, yes and no.
focus "Statistična poročila"
search "staleži dolo"
xdotool key alt+p
wait_for "Na določen dan"; sleep 2
import -window root "$out/nuv-report-heading-words.png"
xdotool key Escape; sleep 0.5
# Qt's print dialog in Slovenian.
focus "Statistična poročila"
xdotool key alt+t
wait_for "Natisni|Tiskanje|Tiskaj"; sleep 1
import -window root "$out/nuv-print-dialog-sl.png"
xdotool key Escape; sleep 0.5
