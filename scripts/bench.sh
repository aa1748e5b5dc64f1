#!/usr/bin/env bash
# Runs the benchmarks (release build) on SQLite and on a private PostgreSQL server.
# The programs are the ones bench/CMakeLists.txt lists (build-release/bench/programs.txt).
set -euo pipefail
dir="${QOR_BENCH_BUILD:-build-release}/bench"
if [ ! -f "$dir/programs.txt" ]; then
  echo "No benchmarks built in $dir (is Google Benchmark installed?)." >&2
  exit 1
fi
source scripts/pg.sh
status=0
while IFS= read -r name; do
  [ -n "$name" ] || continue
  echo "== $name"
  "$dir/$name" "$@" || status=1
done < "$dir/programs.txt"
exit $status
