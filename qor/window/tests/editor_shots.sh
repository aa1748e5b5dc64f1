#!/usr/bin/env bash
# Screenshots of the editors as a new administrator uses them on the demo
# database: a new definition, a value for a user, the default value, the
# environment dialog, the applying value in red, and the user look-up.
# usage: editor_shots.sh BUILD_DIR OUT_DIR      (needs xvfb-run, xdotool, ImageMagick)
set -euo pipefail
. "$(dirname "$0")/../../../scripts/shots-common.sh"
if [ -z "${QOR_SHOTS_INNER:-}" ]; then
  shots_demo "$1" "$2"
  # The user look-up button shows with this setting.
  export QOR_COMPUTER_NAME=SLIKE
  printf '[SLIKE]\nParamValue_USERDEF2_FromCatalog=1\n' > "$work/QOR.ini"
  export QOR_SETTINGS_FILE="$work/QOR.ini" QOR_SHOTS_INNER=1
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$build" "$out"
fi
build="$1"; out="$2"
"$build/bin/qor" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

wait_for() { for _ in $(seq 50); do xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0; sleep 0.2; done; return 1; }
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.4}"; }
type_text() { xdotool type --delay 20 "$1"; }

wait_for "Prijava"
xdotool windowfocus --sync "$(xdotool search --onlyvisible --name "Prijava" | head -1)"
xdotool key alt+u ctrl+a; type_text ADMIN
xdotool key alt+g ctrl+a; type_text "$QOR_DEMO_PASSWORD"; xdotool key Return
wait_for "QOR - Qorvant"; sleep 3

# A new definition: application, class typed in small letters (the list's
# spelling is taken on leaving), attribute, description, user and application.
click 507 459 1
type_text NUV; xdotool key Tab; type_text nuv.recepti; xdotool key Tab
type_text RECEPT_OPOZORILO_INTERAKCIJE; xdotool key Tab
type_text "Opozorilo na interakcije zdravil na receptu"
click 1079 161; click 1079 203
click 612 510; type_text "Ali program ob izdaji recepta opozori na znane interakcije med predpisanimi zdravili (DA/NE)."
sleep 0.5; import -window root "$out/qor-definition-editor.png"
click 1120 798 2                                  # OK

# A value for the user ADM.
click 507 793 1.5                                 # Nova vrednost
click 1096 298; click 211 296; type_text ADM
click 612 520; type_text DA
sleep 0.5; import -window root "$out/qor-value-editor.png"
click 936 798 2                                   # OK
# The default value.
click 507 793 1.5; click 612 520; type_text NE
click 1085 798 2                                  # Shrani kot privzeto vrednost

# The environment of user ADM: the applying value turns red.
xdotool windowfocus --sync "$(xdotool search --onlyvisible --name "QOR - Qorvant" | head -1)"
xdotool key alt+o; sleep 0.5; xdotool key v; sleep 1.5
click 582 362; type_text ADM
click 597 390; type_text 1007; xdotool key Tab; sleep 0.5
click 745 418; type_text AMB-001
click 582 446; type_text NUV
sleep 0.5; import -window root "$out/qor-context-dialog.png"
xdotool key Return; sleep 2
import -window root "$out/qor-context-applying-value.png"

# The user look-up from the value of ADM.
click 420 561 0.5                                 # the ADM value
click 373 793 1.5                                 # Popravi vrednost
click 250 296 2                                   # the look-up button beside the code
import -window root "$out/qor-user-lookup.png"
xdotool key Escape; sleep 0.5
