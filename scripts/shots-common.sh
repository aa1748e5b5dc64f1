# Sourced by the screenshot scripts (they live three folders below the top).
# shots_demo BUILD OUT: sets build, out and work (removed on exit), makes a fresh
# demo database with a random password (QOR_DEMO_PASSWORD) and its NUV.INI.
shots_demo() {
  build="$(cd "$1" && pwd)"; mkdir -p "$2"; out="$(cd "$2" && pwd)"
  work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
  export QOR_DEMO_PASSWORD="Slike.$(head -c 6 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
  "$build/bin/qor" --create-demo-db "$work/demo.db" >/dev/null
  printf '[Database]\nDefaultAlias=DEMO\n\n[Alias:DEMO]\nDriver=SQLite\nFile=%s\n' "$work/demo.db" > "$work/NUV.INI"
  export NUV_INI="$work/NUV.INI"
}

# The auto-login password moves from the environment into a file only this user
# can read (mktemp makes it 0600), named by QOR_SHOTS_PASSWORD_FILE.
shots_password_file() {
  QOR_SHOTS_PASSWORD_FILE="$(mktemp "$work/geslo.XXXXXX")"
  printf '%s\n' "$QOR_DEMO_PASSWORD" > "$QOR_SHOTS_PASSWORD_FILE"
  unset QOR_DEMO_PASSWORD
  export QOR_AUTOLOGIN_USER=ADMIN QOR_SHOTS_PASSWORD_FILE
}

# Outside the X server (QOR_SHOTS_INNER unset): a fresh demo, a QOR.ini of its
# own for the computer SLIKE, the auto-login password file, then the calling
# script again inside xvfb-run. Inside, it returns at once.
shots_enter_qor_x() {
  [ -n "${QOR_SHOTS_INNER:-}" ] && return 0
  shots_demo "$1" "$2"
  printf '[SLIKE]\n' > "$work/QOR.ini"
  export QOR_SETTINGS_FILE="$work/QOR.ini" QOR_COMPUTER_NAME=SLIKE QOR_SHOTS_INNER=1
  shots_password_file
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$build" "$out"
}

# Inside the X server: starts qor logged in as the demo administrator (pid,
# stopped when the script ends), waits for its main window and sets win and
# its X, Y; at X Y moves the mouse to window coordinates.
shots_start_qor() {
  "$build/bin/qor" --autologin-password-file="$QOR_SHOTS_PASSWORD_FILE" >/dev/null 2>&1 &
  pid=$!
  trap 'kill $pid 2>/dev/null || true' EXIT
  for _ in $(seq 50); do xdotool search --onlyvisible --name "QOR - Qorvant" >/dev/null 2>&1 && break; sleep 0.2; done
  sleep 2
  win="$(xdotool search --onlyvisible --name "QOR - Qorvant" | head -1)"
  eval "$(xdotool getwindowgeometry --shell "$win")"
}
at() { xdotool mousemove "$((X + $1))" "$((Y + $2))"; }

# A runtime folder of its own, so that a running nuv does not take the start over.
shots_own_runtime() {
  mkdir -m 700 "$work/run"
  export XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/data"
}

# Inside the X server: starts nuv (pid), stopped when the script ends.
shots_start_nuv() {
  "$build/bin/nuv" >/dev/null 2>&1 &
  pid=$!
  trap 'kill $pid 2>/dev/null || true' EXIT
}
wait_for() { for _ in $(seq 50); do xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0; sleep 0.2; done; return 1; }
focus() { xdotool windowfocus --sync "$(xdotool search --onlyvisible --name "$1" | head -1)"; }
# Logs into nuv's open login dialog as the demo administrator, waits for the main window.
shots_nuv_login() {
  focus "Prijava"
  xdotool key alt+u ctrl+a; xdotool type --delay 20 ADMIN
  xdotool key alt+g ctrl+a; xdotool type --delay 20 "$QOR_DEMO_PASSWORD"; xdotool key Return
  wait_for "WELM 77"; sleep 2
}
# Opens the statistics dialog from nuv's main window.
shots_open_statistics() {
  focus "WELM 77"
  xdotool key alt+p; sleep 0.5; xdotool key s
  wait_for "Statistična poročila"; sleep 1
  focus "Statistična poročila"
}
# Types into the focused search box of the statistics dialog, replacing its text.
search() { xdotool key ctrl+a; xdotool type --delay 30 "$1"; sleep 0.8; }
