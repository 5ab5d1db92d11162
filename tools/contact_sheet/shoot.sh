#!/bin/sh
# Takes the contact sheet of the game's looks: every scenario here run in a
# 1280x720 window under Xvfb, each shot reduced to 640x360, then one sheet.
#   tools/contact_sheet/shoot.sh BUILD_DIR OUT_DIR [WxH]
# Needs xvfb-run and ImageMagick (Debian: imagemagick) for the reduced copies.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
size=${3:-1280x720}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for scn in "$here"/*.scn; do
    name=$(basename "$scn" .scn)
    args=$(sed -n '1s/^# args: //p' "$scn")
    mkdir -p "$work/$name"
    (cd "$work/$name" &&
        xvfb-run -a -s "-screen 0 1920x1080x24" "$build/primordial" $args --window "$size" \
            --save-dir "$work/$name/save" --scenario "$scn" >"$work/$name/log.txt" 2>&1) ||
        echo "shoot: $name did not finish cleanly (see the shots it left)" >&2
done
for png in "$work"/*/*.png; do
    /usr/bin/convert "$png" -resize 640x360 -quality 82 "$out/$(basename "$png" .png).jpg"
done
/usr/bin/montage $(ls "$out"/*.jpg | grep -v /sheet.jpg) -tile 4x -geometry 320x180+2+2 -background '#202020' "$out/sheet.jpg" 2>/dev/null ||
    echo "shoot: montage (imagemagick) missing; no sheet" >&2
