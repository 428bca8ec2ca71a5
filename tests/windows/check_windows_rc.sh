#!/usr/bin/env bash
# Compiles the configured Windows resource script with the MinGW resource
# compiler and reads back what it produced.
set -euo pipefail
rc=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The script uses no headers; the host's preprocessor serves.
i686-w64-mingw32-windres --preprocessor=cpp -i "$rc" -O coff -o "$work/morvellan.o"
i686-w64-mingw32-windres --preprocessor=cpp -i "$rc" -O res -o "$work/morvellan.res"
i686-w64-mingw32-windres -i "$work/morvellan.res" -O rc -o "$work/back.rc"
back="$work/back.rc"

fail() { echo "FAIL: $*" >&2; exit 1; }
expect() { grep -Eq "$1" "$back" || fail "missing: $1"; }

expect '^"MAINICON" 14 /\* RT_GROUP_ICON \*/'
expect 'Has 10 elements'
expect '^1 24 /\* RT_MANIFEST \*/'
expect 'Microsoft\.Windows\.Common-Controls'
expect 'FILEVERSION 1, 0, 0, 0'
expect 'PRODUCTVERSION 1, 0, 0, 0'
expect 'VALUE "FileVersion", "1\.0\.0\.0"'
expect 'VALUE "ProductVersion", "1\.0\.0\.0"'
expect 'VALUE "Translation", 0x409, 1252'
expect 'BLOCK "040904E4"'
if grep -Eq 'CompanyName|ProductName|FileDescription' "$back"; then
    fail "the version record names a company, product or description"
fi
icons=$(grep -Ec '^[0-9]+ 3 /\* RT_ICON \*/' "$back" || true)
[ "$icons" = 10 ] || fail "$icons icon images instead of 10"
# Width, height and colour count (octal; 0 stands for 256 and for "more than 256"), bits.
elements=$(sed -n 's/^ *"\([^"]*\)", 1, \([0-9]*\), .*Element no.*/\1 \2/p' "$back" | tr '\n' ' ')
expected='\040\040\020\000 4 \020\020\020\000 4 \060\060\000\000 8 \040\040\000\000 8 \020\020\000\000 8 \000\000\000\000 32 \100\100\000\000 32 \060\060\000\000 32 \040\040\000\000 32 \020\020\000\000 32 '
[ "$elements" = "$expected" ] || fail "icon group: $elements"
objdump -h "$work/morvellan.o" | grep -q '\.rsrc' || fail "no .rsrc section in the object"
echo "resource script compiled: MAINICON with 10 images, manifest, version 1.0.0.0"
