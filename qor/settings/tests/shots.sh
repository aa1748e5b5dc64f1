#!/usr/bin/env bash
# shots.sh BUILD_DIR OUT_DIR: screenshots of a filter popup, the popup-items editor, the settings
# dialog and the about dialog under Xvfb.
set -euo pipefail
build="${1:-build}"; out="${2:-shots/settings}"
mkdir -p "$out"
for mode in popup editor settings about; do
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x900x24" \
    "$build/tests/qor_settings_shots" "$mode" "$out/$mode.png"
done
ls -l "$out"
