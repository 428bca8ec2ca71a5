#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed program
# through its launcher on PATH, from another working folder.
set -uo pipefail
. "$(dirname "$0")/common.sh"
build=$2

prefix=$(mktemp -d)
elsewhere=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$prefix" "$elsewhere"' EXIT
cmake --install "$build" --prefix "$prefix" > "$prefix.log" || { cat "$prefix.log"; fail "install failed"; }
rm -f "$prefix.log"

launcher="$prefix/bin/morvellan"
[ -L "$launcher" ] || fail "no launcher at $launcher"
program=$(readlink -f "$launcher")
[ -x "$program" ] || fail "the launcher leads nowhere"
pages=$(dirname "$program")/txt
[ -f "$pages/medic_wine1.html" ] && [ -f "$pages/medic_wine200.html" ] || fail "no pages beside $program"
for file in share/applications/example.morvellan.Morvellan.desktop \
            share/metainfo/example.morvellan.Morvellan.metainfo.xml \
            share/icons/hicolor/16x16/apps/example.morvellan.Morvellan.png \
            share/icons/hicolor/256x256/apps/example.morvellan.Morvellan.png \
            share/icons/hicolor/scalable/apps/example.morvellan.Morvellan.svg; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
echo "installed: $program with $(ls "$pages" | wc -l) pages beside it"

cd "$elsewhere" || exit 1
start_program env PATH="$prefix/bin:$PATH" morvellan
title=$(window_title "$window")
[ "$title" = "Morvellan1.01.20160123" ] || fail "window title is '$title'"
echo "the installed program, started as 'morvellan' from $elsewhere, shows '$title'"
quit_program
echo "退出 ended it with exit code 0"
