#!/usr/bin/env bash
# Runs the benchmarks (release build) on SQLite and on a private PostgreSQL server.
set -euo pipefail
source scripts/pg.sh
shopt -s nullglob
benches=(build-release/bench/*)
if [ ${#benches[@]} -eq 0 ]; then echo "No benchmarks built."; exit 0; fi
for b in "${benches[@]}"; do [ -x "$b" ] && "$b" "$@"; done
