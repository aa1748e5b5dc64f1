#!/usr/bin/env bash
# model-run.sh BUILD_DIR [SEEDS] [STEPS]
# The long run of the write-path model: for each seed (1..SEEDS, default 10)
# STEPS steps (default 2000) on SQLite and on a private PostgreSQL server,
# every invariant checked against the database after every step. A failure
# prints its seed and the shortest step list that still fails; the exit code
# is the number of failed runs.
set -uo pipefail
build="$(cd "${1:?build folder}" && pwd)"
seeds="${2:-10}"
steps="${3:-2000}"
cd "$(dirname "$0")/.."
source scripts/pg.sh
export QT_QPA_PLATFORM=offscreen QOR_MODEL_STEPS="$steps"
failed=0
for seed in $(seq 1 "$seeds"); do
  for engine in SQLite PostgreSQL; do
    if QOR_MODEL_SEED="$seed" "$build/tests/MainWindowTests" \
        --gtest_filter="Window/WritePathModelTest.EveryWriteKeepsTheParametersWhole/$engine" >"$build/model-$seed-$engine.log" 2>&1; then
      echo "seed $seed $engine: $steps steps, no violation"
    else
      echo "seed $seed $engine: FAILED"; grep -A3 "seed $seed" "$build/model-$seed-$engine.log" | head -20
      failed=$((failed + 1))
    fi
  done
done
echo "$((seeds * 2 - failed)) passed, $failed failed"
exit "$failed"
