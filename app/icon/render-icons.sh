#!/bin/sh
# Renders every icon file from morvellan.svg: the PNG sizes (with
# rsvg-convert from Debian's librsvg2-bin) and the Windows icon morvellan.ico
# (with make_ico, built by the project). Run from the repository's root after
# changing the SVG, then commit the results:
#   cmake --build build --target make_ico && app/icon/render-icons.sh build/app/icon/make_ico
set -eu
make_ico=$(realpath "$1")
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" morvellan.svg -o "morvellan-$size.png"
done
"$make_ico" . morvellan.ico
