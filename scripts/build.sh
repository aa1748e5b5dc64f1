#!/usr/bin/env bash
# build.sh BUILD_TYPE BUILD_DIR [cmake options]
set -euo pipefail
type="$1"; dir="$2"; shift 2
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
