#!/usr/bin/env bash
# The Debian package: made with cpack, unpacked into a scratch root, its
# layout checked, the installed program started from another folder (a
# page shown from the installed pages, read as a screen reader reads it),
# and lintian run on it: no error and no warning.
# Usage: package.sh <program> <build folder>
set -uo pipefail
. "$(dirname "$0")/common.sh"
build=$2

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" > cpack.log 2>&1) \
    || fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(ls "$work"/*.deb)
root="$work/root"
dpkg -x "$deb" "$root" || fail "dpkg -x failed"

[ "$(readlink "$root/usr/bin/morvellan")" = ../lib/morvellan/morvellan ] || fail "no launcher"
[ "$(readlink "$root/usr/lib/morvellan/txt")" = ../../share/morvellan/txt ] \
    || fail "txt beside the program is not a relative link to the pages"
for n in 1 200; do
    [ -f "$root/usr/share/morvellan/txt/medic_wine$n.html" ] || fail "no page $n"
done
for file in usr/share/doc/morvellan/copyright usr/share/doc/morvellan/changelog.gz \
            usr/share/man/man1/morvellan.1.gz \
            usr/share/applications/example.morvellan.Morvellan.desktop \
            usr/share/metainfo/example.morvellan.Morvellan.metainfo.xml; do
    [ -f "$root/$file" ] || fail "not in the package: $file"
done
objdump -h "$root/usr/lib/morvellan/morvellan" | grep -q '\.debug_' && fail "the program is not stripped"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6webenginewidgets6 fonts-noto-cjk fonts-arphic-uming; do
    grep -q "$needed" <<< "$depends" || fail "Depends lacks $needed: $depends"
done
echo "layout: /usr/bin/morvellan -> ../lib/morvellan/morvellan, txt -> ../../share/morvellan/txt, 200 pages, stripped, documented"
echo "Depends: $depends"
[ "$(dpkg-deb -f "$deb" Recommends)" = "xdg-utils, qt6-translations-l10n" ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
echo "Recommends: xdg-utils, qt6-translations-l10n"

# The installed program, started by name from another folder, shows the
# installed page of title 3; a screen reader's bus tells what is shown.
say_screen_reader True || fail "no accessibility bus"
mkdir "$work/elsewhere" && cd "$work/elsewhere" || exit 1
start_program env HOME="$work" GSETTINGS_BACKEND=memory PATH="$root/usr/bin:$PATH" morvellan
click_title "$window" 2
shown=
for _ in $(seq 200); do
    shown=$("$(dirname "$0")/atspi_tree.py" morvellan | grep -c '^阿胶酒 1级标题$')
    [ "$shown" -ge 1 ] && break
    sleep 0.1
done
[ "${shown:-0}" -ge 1 ] || fail "the page of title 3 was not shown"
echo "the installed program, started as 'morvellan' from $work/elsewhere, shows the page 阿胶酒"
quit_program

# Warnings too: a Debian maintainer would accept none of those lintian gives.
lintian --fail-on error,warning --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1 \
    || fail "lintian: $(cat "$work/lintian.log")"
echo "lintian: no error, no warning"
