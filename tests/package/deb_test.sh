#!/usr/bin/env bash
# Builds the Debian package of the game from the build tree with cpack and checks what it holds:
# the program and rundel-render beside it with links to both in /usr/bin, the levels/ folder with every sample track of the
# source tree, the desktop entry that opens canvas files, the canvas file type, the icons, and
# run-time dependencies that are Debian's package names as dpkg-shlibdeps found them.
#
#   deb_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build=$1
source_dir=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || {
  cat "$tmp/cpack.log"
  exit 1
}
debs=("$tmp"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single .deb"; ls "$tmp/out"; exit 1; }
deb=${debs[0]}
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"

[ "$(dpkg-deb -f "$deb" Package)" = rundel ] || fail "the package is not called rundel"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6openglwidgets6 libpng16-16 libepoxy0 libwebp7 libwebpmux3 qt6-qpa-plugins; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed"
done

contents=$(dpkg-deb -c "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }')
has() { grep -qxF -- "$1" <<<"$contents" || fail "the package lacks $1"; }
has "./usr/bin/rundel -> ../lib/rundel/rundel"
has "./usr/lib/rundel/rundel"
has "./usr/bin/rundel-render -> ../lib/rundel/rundel-render"
has "./usr/lib/rundel/rundel-render"
has "./usr/lib/rundel/levels -> ../../share/rundel/levels"
has "./usr/share/rundel/levels/"
has "./usr/share/applications/rundel.desktop"
has "./usr/share/mime/packages/rundel.xml"
for size in 256 128 64 48 32; do has "./usr/share/icons/hicolor/${size}x${size}/apps/rundel.png"; done
shopt -s nullglob
tracks=("$source_dir"/levels/*.rdc)
for track in "${tracks[@]}"; do has "./usr/share/rundel/levels/$(basename "$track")"; done
echo "${#tracks[@]} sample tracks in the source tree"
if grep -qE '\.(h|a|pc)$|cmake/' <<<"$contents"; then
  fail "the library's development files are in the game's package"
fi

# Unpacked, the link resolves to the program, the program to levels/, and the entry is valid.
dpkg-deb -x "$deb" "$tmp/root"
program=$(cd "$tmp/root/usr/bin" && readlink -f rundel)
[ "$program" = "$tmp/root/usr/lib/rundel/rundel" ] && [ -x "$program" ] || fail "/usr/bin/rundel does not lead to the program"
render=$(cd "$tmp/root/usr/bin" && readlink -f rundel-render)
[ "$render" = "$tmp/root/usr/lib/rundel/rundel-render" ] && [ -x "$render" ] || fail "/usr/bin/rundel-render does not lead to the program beside the game"
[ -d "$tmp/root/usr/lib/rundel/levels" ] || fail "levels/ beside the program is no folder"
desktop=$tmp/root/usr/share/applications/rundel.desktop
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
grep -qx 'Exec=rundel %f' "$desktop" || fail "the desktop entry does not pass the file it opens"
grep -qx 'MimeType=application/x-rundel-canvas;' "$desktop" || fail "the desktop entry names no canvas type"

# The canvas type, compiled as the system does it: known by the extension and by its first bytes.
XDG_DATA_DIRS="$tmp/root/usr/share" update-mime-database "$tmp/root/usr/share/mime" >"$tmp/mime.log" 2>&1 || { cat "$tmp/mime.log"; fail "the MIME file does not compile"; }
[ -s "$tmp/mime.log" ] && { cat "$tmp/mime.log"; fail "the MIME file has warnings"; }
grep -q 'application/x-rundel-canvas:\*\.rdc' "$tmp/root/usr/share/mime/globs2" || fail "no *.rdc glob for canvases"
grep -qa 'CANVAS' "$tmp/root/usr/share/mime/magic" || fail "no CANVAS magic for canvases"

((failures == 0)) || exit 1
echo "package contents as expected"
