#!/usr/bin/env bash
# Screenshots of the precedence trace and of the comparison of two
# environments on the demo database: a definition with values of many masks,
# an environment typed in place, two workstations compared and filtered.
# usage: trace_shots.sh BUILD_DIR OUT_DIR      (needs xvfb-run, xdotool, ImageMagick)
set -euo pipefail
. "$(dirname "$0")/../../../scripts/shots-common.sh"
[ -n "${QOR_SHOTS_TRACE:-}" ] && set -x
shots_enter_qor_x "$@"
build="$1"; out="$2"
shots_start_qor
# Waits for a window and gives it the keyboard.
wait_for() {
  for _ in $(seq 50); do
    if xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; then
      xdotool windowfocus --sync "$(xdotool search --onlyvisible --name "$1" | head -1)"; sleep 0.3; return 0
    fi
    sleep 0.2
  done
  return 1
}
tools() {
  # The Orodja menu by the mouse: Alt+O reaches it only while the window has just taken the focus.
  xdotool windowfocus --sync "$win"; at 96 7; xdotool click 1; sleep 0.5
  [ -n "${QOR_SHOTS_TRACE:-}" ] && import -window root "$out/menu-$1.png"
  xdotool key "$1"; sleep 1
}

# The class box, then the attribute box: the cursor goes to NUV.ERECEPT / ZAMIK_ZGORAJ.
at 328 95; xdotool click 1; xdotool type --delay 20 "NUV.ERECEPT"; xdotool key Return; sleep 1
at 600 95; xdotool click 1; xdotool type --delay 20 "ZAMIK_Z"; xdotool key Return; sleep 1

tools p                                                   # Sled prednosti vrednosti
wait_for "Sled prednosti vrednosti"
xdotool type --delay 20 "TJE"; xdotool key Tab; xdotool type --delay 20 "1322"; xdotool key Tab
xdotool type --delay 20 "SESTRA-015"; xdotool key Tab; xdotool type --delay 20 "QOR"; xdotool key Return; sleep 1.5
import -window root "$out/qor-trace.png"
xdotool key Escape; sleep 0.5
xdotool windowfocus --sync "$win"; at 600 95; xdotool click 1; xdotool key ctrl+a BackSpace Return; sleep 1

tools r                                                   # Primerjava dveh okolij
wait_for "Primerjava dveh okolij"
for field in TJE 1322 AMB-002 QOR TJE 1322 SESTRA-015 QOR; do
  xdotool type --delay 20 "$field"; xdotool key Tab
done
xdotool key Return; sleep 3
import -window root "$out/qor-compare.png"
# The class box over the list: only the differences of one class.
for _ in 1 2 3; do xdotool key Tab; done                 # Kopiraj, A/O, the class box
xdotool type --delay 20 "NUV.AMB%"; xdotool key Return; sleep 1
import -window root "$out/qor-compare-filtered.png"
