#!/usr/bin/env bash
# Runs every test with ctest; database tests run on SQLite and on a private
# PostgreSQL server started for this run.
set -euo pipefail
source scripts/pg.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
