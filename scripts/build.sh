#!/usr/bin/env bash
# build.sh BUILD_TYPE BUILD_DIR [cmake options]
# With CI=true in the environment compiler warnings are errors (QOR_WERROR).
set -euo pipefail
type="$1"; dir="$2"; shift 2
launcher=()
# ccache, where installed, lets several checkouts share compiled objects.
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DQOR_WERROR="$werror" "${launcher[@]}" "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
