#!/usr/bin/env bash
# Screenshot of "./run demo pg": the list page of qor logged in on the private
# PostgreSQL server, the server's name in the status bar.
# usage: scripts/demo-pg-shot.sh OUT.png     (after a build; needs xvfb-run, xdotool, ImageMagick)
set -euo pipefail
out="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
if [ -z "${QOR_SHOTS_INNER:-}" ]; then
  work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
  export QOR_DEMO_PASSWORD="Slike.$(head -c 6 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
  # The auto-login password goes in a file only this user can read (mktemp makes it 0600).
  QOR_SHOTS_PASSWORD_FILE="$(mktemp "$work/geslo.XXXXXX")"
  printf '%s\n' "$QOR_DEMO_PASSWORD" > "$QOR_SHOTS_PASSWORD_FILE"
  export QOR_AUTOLOGIN_USER=ADMIN QOR_SHOTS_PASSWORD_FILE
  export QOR_SETTINGS_FILE="$work/QOR.ini" QOR_COMPUTER_NAME=SLIKE QOR_SHOTS_INNER=1
  xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$out"
  exit
fi
scripts/demo-pg.sh qor --autologin-password-file="$QOR_SHOTS_PASSWORD_FILE" >/dev/null &
demo=$!
win=""
for _ in $(seq 300); do
  win="$(xdotool search --onlyvisible --name "QOR - Qorvant" 2>/dev/null | head -1)" && [ -n "$win" ] && break
  sleep 0.5
done
[ -n "$win" ] || { echo "qor did not show its window" >&2; kill "$demo"; exit 1; }
sleep 3
import -window root "$out"
# Ending qor ends the demo script, which stops the server.
kill "$(xdotool getwindowpid "$win")"
wait "$demo" || true
