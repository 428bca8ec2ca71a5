#!/usr/bin/env bash
# The real program as a screen reader finds it: an accessibility bus
# (at-spi2-core) that says a screen reader runs, the tree read over AT-SPI.
# The chosen page's reading text is there, under the page view (and not
# the engine's own tree of the page, nor its off-screen window);
# reading them does not move the list's choice. With no screen reader (and
# the desktop's accessibility off) nothing is built for one.
# Usage: screenreader.sh <program> on|off
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1
reader=$2

work=$(mktemp -d)
home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; stop_listener; rm -rf "$work" "$home"' EXIT
use_fresh_home "$home"
export GSETTINGS_BACKEND=memory
start_listener
copy_program "$exe" "$work/morvellan"
write_announcing_pages "$work/txt" 3

# What a screen reader (Orca) sets on the bus when it starts.
[ "$reader" = on ] && value=True || value=False
say_screen_reader "$value" || fail "no accessibility bus"

start_program "$work/morvellan"
tree=$(dirname "$0")/atspi_tree.py
if [ "$reader" = on ]; then
    # At start 退出 has the focus, and it alone says so (the window given
    # the keyboard, as a window manager would).
    xdotool windowfocus --sync "$window"
    for _ in $(seq 50); do
        focused=$("$tree" --focused morvellan) && [ -n "$focused" ] && break
        sleep 0.1
    done
    [ "$focused" = "push-button|退出" ] || fail "at start these say they have the focus (only 退出 has it):
$focused"
    echo "at start only 退出 says it has the focus"
fi
click_title "$window" 0
wait_for_report /shown/1

if [ "$reader" = off ]; then
    "$tree" morvellan >/dev/null && fail "without a screen reader the program is on the accessibility bus"
    echo "no screen reader: nothing of the program on the accessibility bus"
    quit_program
    exit 0
fi

# The page's reading text follows a moment after the page is drawn: its
# heading, said to be one with its level, and paragraph, in order, under
# the page view.
for _ in $(seq 100); do
    nodes=$("$tree" morvellan)
    grep -q '^ *text|1|第 1 方' <<< "$nodes" && break
    sleep 0.1
done
page=$(sed -n '/^ *filler|药酒方内容|/,$p' <<< "$nodes")
grep -A1 '^ *text|1|第 1 方 1级标题$' <<< "$page" | grep -qx '页面 1' || fail "no heading (said to be one) and paragraph in the page view:
$nodes"
grep -q '^ *document-web' <<< "$nodes" && fail "the engine's own tree of the page is there too:
$nodes"
grep -q '^ *list|药酒方目录|' <<< "$nodes" || fail "no list"
grep -q '^ *push-button|退出|' <<< "$nodes" || fail "no 退出"
grep -q '|Offscreen|' <<< "$nodes" && fail "a window that never shows is there:
$nodes"
echo "the screen reader reads the page under 药酒方内容: 第 1 方, then 页面 1"
# Tab from the list into the page: its reading text alone says it has the
# focus, not the page view that hands the focus on to it. (The toolkit's
# list row says so while it is the list's current row, wherever the focus
# is: not ours to judge here.)
xdotool key --window "$window" Tab
for _ in $(seq 50); do
    focused=$("$tree" --focused morvellan | grep -v '^list-item|')
    [ "$focused" = "text|1" ] && break
    sleep 0.1
done
[ "$focused" = "text|1" ] || fail "in the page these say they have the focus (only the reading text has it):
$focused"
echo "in the page only its reading text says it has the focus"
[ "$(grep -c /shown/ "$reports")" = 1 ] || fail "reading the page chose another title: $(cat "$reports")"
echo "reading it left the list's choice as it was"
quit_program
