#!/usr/bin/env bash
# Chooses several recipes in the real program with a fresh, empty home
# folder and checks that the program left nothing there.
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1

home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
    XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state"

"$exe" &
pid=$!
window=$(wait_for_window "$pid")
[ -n "$window" ] || fail "no window shown"
sleep 1

# Titles 1, 3 and 5 by mouse, then two steps down by keyboard.
for row in 0 2 4; do
    xdotool mousemove --window "$window" 100 $((37 + 19 * row + 9)) click 1
    sleep 1
done
xdotool key Down
sleep 1
xdotool key Down
sleep 1
# 退出
xdotool mousemove --window "$window" 800 481 click 1
wait_for_exit "$pid"
[ "$exit_code" = 0 ] || fail "exit code $exit_code"

left=$(find "$home" -mindepth 1)
[ -z "$left" ] || fail "the program left files in the home folder:
$left"
echo "home folder still empty after choosing five recipes"
