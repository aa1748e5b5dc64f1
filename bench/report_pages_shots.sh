#!/usr/bin/env bash
# Screenshots of a 6,000-row report: its print preview on an Xvfb screen and
# the first page of its PDF file.
# usage: report_pages_shots.sh BUILD_DIR OUT_DIR   (needs xvfb-run, pdftoppm)
set -euo pipefail
build="$(cd "$1" && pwd)"; mkdir -p "$2"; out="$(cd "$2" && pwd)"
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1100x900x24" "$build/bench/ReportsBench" --shots="$work"
cp "$work/nuv-report-6000-rows-preview.png" "$out/"
pdftoppm -f 1 -l 1 -r 90 -png "$work/report-6000-rows.pdf" "$work/page"
cp "$work"/page*.png "$out/nuv-report-6000-rows-pdf-page1.png"
pdfinfo "$work/report-6000-rows.pdf" | grep -E '^(Title|Creator|Pages|Page size):'
