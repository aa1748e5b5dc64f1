#!/usr/bin/env bash
# package_test.sh BUILD_DIR PRIVATE_LIBDIR
# Packs the built tree with cpack, unpacks the packages into a temporary root
# (dpkg-deb -x) and runs the installed programs from there: --version of both,
# and qor --check on a demo database made by the installed qor --create-demo-db.
# The programs find their private libraries through the RUNPATH the package sets,
# so no LD_LIBRARY_PATH is given.
# Exit 77 (skipped) when dpkg-deb is missing.
set -euo pipefail
build="$1"; libdir="usr/$2"
version=17.22.128.0702
for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (Debian's dpkg / dpkg-dev)"
    exit 77
  fi
done
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# gzip keeps the test quick; ./run package compresses with xz.
cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$tmp/cpack.log" 2>&1 \
  || { cat "$tmp/cpack.log"; fail "cpack"; }
for pkg in qorvant-common qorvant-qor qorvant-nuv liboq77manifest; do
  deb=$(ls "$tmp/out/${pkg}_${version}_"*.deb 2>/dev/null) || fail "no package $pkg in $(ls "$tmp/out")"
  dpkg-deb -x "$deb" "$tmp/root"
  dpkg-deb -f "$deb" Depends >"$tmp/$pkg.depends"
done
# The drivers and plugins Qt loads at run time are declared by hand, the libraries by dpkg-shlibdeps.
for dep in libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins libqt6core6 libsodium23 "qorvant-common (= $version)"; do
  grep -qF "$dep" "$tmp/qorvant-qor.depends" || fail "qorvant-qor does not depend on $dep: $(cat "$tmp/qorvant-qor.depends")"
  grep -qF "$dep" "$tmp/qorvant-nuv.depends" || fail "qorvant-nuv does not depend on $dep"
done

root="$tmp/root"
for f in etc/qorvant/NUV.INI usr/share/qorvant/languages/README \
         usr/share/applications/qorvant-qor.desktop usr/share/applications/qorvant-nuv.desktop \
         usr/share/icons/hicolor/scalable/apps/qorvant-qor.svg "$libdir/liboQ77manifest.so.17" "$libdir/libInhouseRtl.so"; do
  [ -e "$root/$f" ] || fail "the packages do not install /$f"
done
grep -q '^;\[Alias:DEMO\]' "$root/etc/qorvant/NUV.INI" || fail "the example NUV.INI does not comment out the demo alias"

unset LD_LIBRARY_PATH
for elf in usr/bin/qor usr/bin/nuv "$libdir/liboQ77manifest.so.17"; do
  found=$(ldd "$root/$elf" | awk '/libInhouseRtl.so/ {print $3}')
  [ -n "$found" ] && [ "$(realpath "$found")" = "$(realpath "$root/$libdir/libInhouseRtl.so")" ] \
    || fail "/$elf does not find the run-time library in its package: $(ldd "$root/$elf" | grep Inhouse)"
done
export QT_QPA_PLATFORM=offscreen HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config"
unset NUV_INI
mkdir -p "$HOME"
"$root/usr/bin/qor" --version | grep -qF "$version" || fail "qor --version"
"$root/usr/bin/nuv" --version | grep -qF "$version" || fail "nuv --version"

# Beside the shipped example NUV.INI (no alias active) the name is a new file.
NUV_INI="$root/etc/qorvant/NUV.INI" QOR_DEMO_PASSWORD="geslo-$RANDOM$RANDOM" \
  "$root/usr/bin/qor" --create-demo-db "$tmp/demo.db" >/dev/null || fail "qor --create-demo-db"
printf '[Alias:DEMO]\nDriver=SQLite\nFile=%s\n' "$tmp/demo.db" >"$tmp/NUV.INI"
# The demo carries deliberate inconsistencies: exit code 1 with the report.
check() {
  set +e; "$root/usr/bin/qor" --check DEMO >"$tmp/check.out" 2>"$tmp/check.err"; rc=$?; set -e
  [ "$rc" -eq 1 ] || fail "qor --check ($1) ended with $rc: $(cat "$tmp/check.err")"
  [ -s "$tmp/check.out" ] || fail "qor --check ($1) printed no report"
}
NUV_INI="$tmp/NUV.INI" check "NUV_INI"
# Without either, the installed program looks in /etc/qorvant (whether or not the
# machine has that file, the message names it: missing file or unknown alias).
set +e; "$root/usr/bin/qor" --check NO_SUCH_ALIAS_$RANDOM >/dev/null 2>"$tmp/check.err"; rc=$?; set -e
[ "$rc" -eq 2 ] && grep -qF /etc/qorvant/NUV.INI "$tmp/check.err" \
  || fail "qor --check without NUV.INI: exit $rc, $(cat "$tmp/check.err")"
# An installed program reads a NUV.INI beside it before the system's.
cp "$tmp/NUV.INI" "$root/usr/bin/NUV.INI"
check "NUV.INI beside the program"
echo "packages: $(cd "$tmp/out" && ls *.deb | tr '\n' ' ')"
