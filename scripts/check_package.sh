#!/usr/bin/env bash
# Makes the Debian package from a built tree and checks it as a user's machine would see it:
#     scripts/check_package.sh BUILD_DIR
# The package's files are exactly the expected ones; its Depends come from the binaries and name
# none of the optional tools; the desktop entry and the AppStream metainfo validate; unpacked
# (dpkg-deb -x, never installed) into BUILD_DIR/package-check/root, its program starts on an X
# display and prints its version. The launch tests of the unpacked program use that tree.
set -euo pipefail
build=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/..")
id=app.quillanthor.Quillanthor
work=$build/package-check
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$build/package" "$work"
mkdir -p "$work"
started=$(date +%s)
cpack --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
debs=("$build"/package/quillanthor_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single package in $build/package"
deb=${debs[0]}
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB, made in $(( $(date +%s) - started )) s"

# Contents: the program, its two companions, the entry, the icons, the metainfo, the licence, and
# nothing else (no test program, no build path).
expected=$work/expected.txt
actual=$work/actual.txt
{
  echo ./usr/bin/quillanthor
  echo ./usr/lib/quillanthor/quillanthor-pdf-probe
  echo ./usr/lib/quillanthor/quillanthor-web.so
  echo ./usr/share/applications/$id.desktop
  for size in 16 24 32 48 64 128 256 512; do echo ./usr/share/icons/hicolor/${size}x${size}/apps/$id.png; done
  echo ./usr/share/icons/hicolor/scalable/apps/$id.svg
  echo ./usr/share/metainfo/$id.metainfo.xml
  echo ./usr/share/doc/quillanthor/copyright
} | sort >"$expected"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$actual"
diff -u "$expected" "$actual" || fail "the package's files differ from the expected ones (- expected, + packaged)"

control=$work/control.txt
dpkg-deb -f "$deb" >"$control"
grep '^Depends:' "$control"
grep -Eq '^Depends:.*libqt6core6' "$control" || fail "Depends lacks the libraries dpkg-shlibdeps finds"
grep -Eq '^Depends:.*libqt6webenginequick6' "$control" || fail "Depends lacks the web module's libraries"
! grep -Eq '^Depends:.*(ghostscript|webp|elfutils|evolution-data-server)' "$control" \
  || fail "an optional tool is a dependency"
grep -Eq '^Recommends:.*ghostscript.*webp' "$control" || fail "Recommends lacks Ghostscript and cwebp"
grep -Eq '^Suggests:.*elfutils' "$control" || fail "Suggests lacks elfutils"

root=$work/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 \
  || { cat "$work/appstream.log"; fail "appstreamcli validate"; }
grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop" || fail "the entry's Icon is not $id"
grep -qx "StartupWMClass=$id" "$root/usr/share/applications/$id.desktop" || fail "the entry's StartupWMClass is not $id"
grep -q "<release version=\"$(dpkg-deb -f "$deb" Version)\"" "$root/usr/share/metainfo/$id.metainfo.xml" \
  || fail "the metainfo's release is not the package's version"
for size in 16 24 32 48 64 128 256 512; do
  file "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size," \
    || fail "the ${size} px icon is not a ${size} x ${size} PNG"
done
# No run path ships: the installed program finds Qt where the system keeps it.
for binary in usr/bin/quillanthor usr/lib/quillanthor/quillanthor-pdf-probe usr/lib/quillanthor/quillanthor-web.so; do
  dynamic=$(readelf -d "$root/$binary")
  ! grep -Eq 'R(UN)?PATH' <<<"$dynamic" || fail "$binary carries a run path"
done

version_of() { "$root/usr/bin/quillanthor" --version; }
if [ -n "${DISPLAY:-}" ]; then
  printed=$(version_of)
else
  printed=$(xvfb-run -a bash -c "$(declare -f version_of); root='$root'; version_of")
fi
[ "$printed" = "Quillanthor $(dpkg-deb -f "$deb" Version)" ] || fail "the unpacked program printed '$printed'"
echo "unpacked program: $printed"
echo "package check passed in $(( $(date +%s) - started )) s"
