#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the demo need.
set -euo pipefail
pkgs=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libqt6printsupport6 libqt6sql6-sqlite libqt6sql6-psql qt6-l10n-tools qt6-translations-l10n libgl-dev
  libsodium-dev libsimpleini-dev libicu-dev libsqlite3-dev
  libbackward-cpp-dev libdw-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  postgresql-15
  xvfb xauth xdotool imagemagick fonts-dejavu-core
  dpkg-dev file help2man
  poppler-utils
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
