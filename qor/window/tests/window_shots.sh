#!/usr/bin/env bash
# Screenshots of qor's start as a new user meets it: the login dialog, a wrong
# password refused, the administrator's list page, logout, the rights page of
# a user without right 101, and the list page after logging in again.
# usage: window_shots.sh BUILD_DIR OUT_DIR      (needs xvfb-run, xdotool, ImageMagick)
set -euo pipefail
. "$(dirname "$0")/../../../scripts/shots-common.sh"
if [ -z "${QOR_SHOTS_INNER:-}" ]; then
  shots_demo "$1" "$2"
  export QOR_SHOTS_INNER=1
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$build" "$out"
fi
build="$1"; out="$2"
"$build/bin/qor" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

wait_for() { for _ in $(seq 50); do xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0; sleep 0.2; done; return 1; }
login() {
  wait_for "Prijava"
  xdotool windowfocus --sync "$(xdotool search --onlyvisible --name "Prijava" | head -1)"
  # Alt+U and Alt+G: the user and password fields by their labels' mnemonics.
  xdotool key alt+u ctrl+a; xdotool type --delay 20 "$1"
  xdotool key alt+g ctrl+a; xdotool type --delay 20 "$2"; xdotool key Return
}
menu_file() {
  xdotool windowfocus --sync "$(xdotool search --onlyvisible --name "QOR - Qorvant" | head -1)"
  xdotool key alt+d; sleep 0.5; xdotool key "$1"; sleep 1
}

wait_for "Prijava"; sleep 1
import -window root "$out/qor-login.png"
login ADMIN napacno; sleep 1.5
import -window root "$out/qor-login-refused.png"
xdotool key Return; sleep 0.5
login ADMIN "$QOR_DEMO_PASSWORD"; wait_for "QOR - Qorvant"; sleep 3
import -window root "$out/qor-list-page.png"
menu_file o                                   # Odjava uporabnika
import -window root "$out/qor-logged-out.png"
menu_file p; login UPORABNIK "$QOR_DEMO_PASSWORD"; sleep 2
import -window root "$out/qor-rights-page.png"
menu_file p; login ADMIN "$QOR_DEMO_PASSWORD"; sleep 3
import -window root "$out/qor-list-page-again.png"
