#!/usr/bin/env bash
# Screenshot of the change history of a value on the demo database: the value
# is edited three times through the value editor, then its history is opened
# from the Tools menu with the oldest change selected.
# usage: history_shots.sh BUILD_DIR OUT_DIR      (needs xvfb-run, xdotool, ImageMagick)
set -euo pipefail
. "$(dirname "$0")/../../../scripts/shots-common.sh"
[ -n "${QOR_SHOTS_TRACE:-}" ] && set -x
shots_enter_qor_x "$@"
build="$1"; out="$2"
shots_start_qor
click() { at "$1" "$2"; xdotool click 1; sleep "${3:-0.4}"; }   # window coordinates
shot() { [ -n "${QOR_SHOTS_TRACE:-}" ] && import -window root "$out/history-step-$1.png"; return 0; }

# The class box, then the attribute box: the cursor goes to NUV.ERECEPT / ZAMIK_ZGORAJ.
click 328 95; xdotool type --delay 20 "NUV.ERECEPT"; xdotool key Return; sleep 1
click 600 95; xdotool type --delay 20 "ZAMIK_Z"; xdotool key Return; sleep 1
shot list

# Three saves of the default value's text through the value editor (screen
# coordinates, as in editor_shots.sh); the last text is longer than the grid shows.
for text in "12" "15" "10 - dogovor z vodstvom, velja do preklica za vse storno recepte ambulant"; do
  xdotool windowfocus --sync "$win"
  xdotool mousemove 420 540 click 1; sleep 0.4            # the first value (0000)
  xdotool mousemove 373 793 click 1; sleep 1.5            # Popravi vrednost
  shot "edit-${text%% *}"
  xdotool mousemove 612 520 click 1; sleep 0.3
  xdotool key ctrl+a BackSpace; xdotool type --delay 20 "$text"
  xdotool mousemove 936 798 click 1; sleep 2              # OK
done
shot saved

# Orodja -> Zgodovina sprememb vrednosti, by the mouse: Alt+O reaches the menu
# only while the window has just taken the focus.
xdotool windowfocus --sync "$win"; click 96 7 0.5
shot menu
xdotool key z; sleep 1.5
for _ in $(seq 50); do xdotool search --onlyvisible --name "Zgodovina sprememb" >/dev/null 2>&1 && break; sleep 0.2; done
xdotool windowfocus --sync "$(xdotool search --onlyvisible --name "Zgodovina sprememb" | head -1)"; sleep 0.3
xdotool mousemove 400 196 click 1; sleep 0.5            # the newest change
import -window root "$out/qor-history.png"
