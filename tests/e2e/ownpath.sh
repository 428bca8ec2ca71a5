#!/usr/bin/env bash
# Started from a folder whose path is too long for the system to report
# (longer than PATH_MAX), the program cannot know where it is. It must not
# guess: another copy of it on PATH, with pages of its own, is not it.
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; stop_listener; rm -rf "$work"' EXIT
start_listener

# Another installed copy, first on PATH, whose pages would announce themselves.
mkdir "$work/other"
copy_program "$exe" "$work/other/morvellan"
write_announcing_pages "$work/other/txt" 1
sed -i 's#/shown/#/other/#' "$work/other/txt/medic_wine1.html"

# 20 folders of 250 characters: about 5000 characters, over PATH_MAX (4096).
cd "$work" || exit 1
long=$(printf 'm%.0s' $(seq 250))
for _ in $(seq 20); do
    mkdir "$long" && cd "$long" || fail "cannot make the deep folder"
done
copy_program "$exe" ./morvellan
write_announcing_pages txt 1
readlink /proc/self/cwd >/dev/null 2>&1 && fail "the system still reports this folder's path"

start_program env PATH="$work/other:$PATH" QT_LOGGING_RULES="morvellan.web=true" \
    ./morvellan 2> "$work/program.log"
click_title "$window" 0
# The program says when it goes without its web engine (whose library lies
# beside it, where it cannot look) or refuses the page asked for; by then
# no page may have been shown.
said='refused|cannot be loaded'
for _ in $(seq 300); do grep -Eq "$said" "$work/program.log" && break; sleep 0.1; done
grep -Eq "$said" "$work/program.log" || fail "no page refused: $(cat "$work/program.log")"
[ -s "$reports" ] && fail "a page was read: $(tr '\n' ' ' < "$reports")"
kill -0 "$pid" || fail "the program ended"
xdotool mousemove --window "$window" 800 481 click 1
wait_for_exit "$pid"
[ "$exit_code" = 0 ] || fail "exit code $exit_code"
echo "with its own path unknown the program read no page, not even another copy's"
