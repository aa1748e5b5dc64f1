#!/usr/bin/env bash
# package.sh BUILD_DIR: makes the Debian packages of a built Release tree into BUILD_DIR/packages.
set -euo pipefail
dir="$1"
rm -rf "$dir/packages"
cpack --config "$dir/CPackConfig.cmake" -B "$dir/packages"
rm -rf "$dir/packages/_CPack_Packages"
echo "Packages in $dir/packages:"
ls -l "$dir/packages"/*.deb
# lintian, where installed, checks the packages; an error fails the run.
if command -v lintian >/dev/null 2>&1; then
  lintian --info --fail-on error "$dir/packages"/*.deb
fi
