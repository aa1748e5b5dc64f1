#!/usr/bin/env bash
# Screenshot of the import plan window on the demo database: the eRecept
# parameters are exported, three of their texts changed, one definition's
# mask lowered and one definition added to the file, then the file is
# imported through Datoteka -> Uvoz parametrov; the plan lists the warnings
# first, then the changes.
# usage: transfer_shots.sh BUILD_DIR OUT_DIR      (needs xvfb-run, xdotool, ImageMagick, python3)
set -euo pipefail
. "$(dirname "$0")/../../../scripts/shots-common.sh"
[ -n "${QOR_SHOTS_TRACE:-}" ] && set -x
shots_enter_qor_x "$@"
build="$1"; out="$2"
shot() { [ -n "${QOR_SHOTS_TRACE:-}" ] && import -window root "$out/transfer-step-$1.png"; return 0; }

file="$(mktemp -d)/erecept.txt"
"$build/bin/qor" --export DEMO --class NUV.ERECEPT "$file" >/dev/null
python3 - "$file" <<'PY'
import sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
for old, new in [("VREDNOST: 115\n", "VREDNOST: 120\n"), ("VREDNOST: 220\n", "VREDNOST: 240\n")]:
    text = text.replace(old, new, 1)
text = text.replace("DEPEN007: 1111\n", "DEPEN007: 1110\n", 1)
head, _, tail = text.partition("[konec]\n")
counts = dict(line.split(": ") for line in tail.splitlines() if ": " in line)
text = head + ("[definicija]\nCLASS007: NUV.ERECEPT\nATTR_007: ZZ_NOV_PARAMETER\nDEPEN007: 0010\nAPP__007: NUV\n"
         "DESC_007: Nov parameter s preizkusne baze\nDESCL007:\n\n[vrednost]\nDEPEN107: 0000\nUSERDEF1:\n"
         "TIP__X31:\nSIFRAX31:\nWKSID107:\nAPP__007:\nVREDNOST: DA\n\n[konec]\n"
    f"definicij: {int(counts['definicij']) + 1}\nvrednosti: {int(counts['vrednosti']) + 1}\n")
open(path, "w", encoding="utf-8").write(text)
PY

shots_start_qor
# Datoteka, then the import command by its accelerator.
xdotool windowfocus --sync "$win"; at 35 7; xdotool click 1; sleep 0.5
shot menu
xdotool key u; sleep 1.5
# The file chooser: the whole path typed into its name box.
wait_for "Uvoz parametrov" || true
shot chooser
xdotool type --delay 10 "$file"; xdotool key Return; sleep 3
wait_for "Uvoz parametrov" || true
focus "Uvoz parametrov"; sleep 0.5
import -window root "$out/qor-import-plan.png"
