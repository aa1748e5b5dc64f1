#!/usr/bin/env bash
# Screenshots of the list page in use: the default window (every column title
# whole), the definition grid scrolled sideways (the filter boxes over their
# columns), a class typed into its filter box (the
# duplicated definitions turn green), the list sorted by "Atribut" (the wedge
# moves there), the value filter row opened and used, deleted definitions
# shown in their colour, and the class box's filter history; then, in a fresh
# start, the diagnostics banner: its summary, the critical filters opened, and
# the definition list narrowed by one of them.
# usage: list_page_shots.sh BUILD_DIR OUT_DIR      (needs xvfb-run, xdotool, ImageMagick)
set -euo pipefail
. "$(dirname "$0")/../../../scripts/shots-common.sh"
if [ -z "${QOR_SHOTS_INNER:-}" ]; then
  shots_demo "$1" "$2"
  printf '[SLIKE]\nParamList_Filter_PopupMRU=1\nmruRazred=NUV.PATRONAZA;ADM\n' > "$work/QOR.ini"
  export QOR_SETTINGS_FILE="$work/QOR.ini" QOR_COMPUTER_NAME=SLIKE QOR_SHOTS_INNER=1
  shots_password_file
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$build" "$out"
fi
build="$1"; out="$2"
pid=""
trap '[ -n "$pid" ] && kill $pid 2>/dev/null || true' EXIT
start_qor() {
  "$build/bin/qor" --autologin-password-file="$QOR_SHOTS_PASSWORD_FILE" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 50); do xdotool search --onlyvisible --name "QOR - Qorvant" >/dev/null 2>&1 && break; sleep 0.2; done
  sleep 2
  win="$(xdotool search --onlyvisible --name "QOR - Qorvant" | head -1)"
  eval "$(xdotool getwindowgeometry --shell "$win")"   # X, Y of the window
}
stop_qor() { kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""; }
at() { xdotool mousemove "$((X + $1))" "$((Y + $2))"; }
start_qor
# Positions inside the 1200x780 window as laid out on a fresh start (the
# diagnostics banner of the demo above the pages).
edit2=(328 95); title_atribut=(600 120); expand=(407 432); edit14=(1000 459)

import -window root "$out/qor-list-titles.png"
# Over the definition grid's rows the horizontal wheel (buttons 6 and 7) scrolls it sideways.
at 500 235; for _ in $(seq 12); do xdotool click 7; sleep 0.05; done; sleep 1
import -window root "$out/qor-list-scrolled.png"
for _ in $(seq 12); do xdotool click 6; sleep 0.05; done; sleep 1

at "${edit2[@]}"; xdotool click 1; xdotool type --delay 20 "NUV.NAPOTNICE"; xdotool key Return; sleep 1
import -window root "$out/qor-list-filtered.png"
at "${title_atribut[@]}"; xdotool click 1; sleep 1
import -window root "$out/qor-list-sorted.png"
at "${expand[@]}"; xdotool click 1; sleep 0.5
at "${edit14[@]}"; xdotool click 1; xdotool type --delay 20 "AMB"; xdotool key Return; sleep 1
import -window root "$out/qor-list-value-filter.png"
at "${edit2[@]}"; xdotool click 3; sleep 0.8
import -window root "$out/qor-list-history.png"
xdotool key Escape
stop_qor

start_qor
toggle=(1124 36); deleted=(567 71)   # "Odpri napredni filter"; the deleted definitions box
import -window root "$out/qor-diagnostics-banner.png"
at "${toggle[@]}"; xdotool click 1; sleep 1
import -window root "$out/qor-diagnostics-filters.png"
at "${deleted[@]}"; xdotool click 1; sleep 1
import -window root "$out/qor-diagnostics-filtered.png"
