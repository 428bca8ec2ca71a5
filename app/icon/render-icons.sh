#!/bin/sh
# Renders the icon sizes from morvellan.svg (needs rsvg-convert, Debian's
# librsvg2-bin). Run after changing the SVG and commit the PNGs.
set -eu
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" morvellan.svg -o "morvellan-$size.png"
done
