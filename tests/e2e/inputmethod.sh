#!/usr/bin/env bash
# Type-to-select through a real input method: ibus with its pinyin engine
# and its candidate window, Qt's own ibus input context, keys typed with
# xdotool. Then the same input method in a page's text field.
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1

work=$(mktemp -d)
home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; ibus exit 2>/dev/null; stop_listener; rm -rf "$work" "$home"' EXIT
use_fresh_home "$home"
start_listener
copy_program "$exe" "$work/morvellan"
write_announcing_pages "$work/txt" 200
cat > "$work/txt/medic_wine1.html" <<PAGE
<!DOCTYPE html><meta charset="utf-8"><input id="field" autofocus><script>
const field = document.getElementById('field');
field.onchange = () => new WebSocket('ws://127.0.0.1:$listener_port/typed/' + encodeURIComponent(field.value));
onload = () => requestAnimationFrame(() => new WebSocket('ws://127.0.0.1:$listener_port/shown/1'));
</script>
PAGE

ibus-daemon --xim --replace --daemonize || fail "ibus did not start"
for _ in $(seq 100); do ibus engine >/dev/null 2>&1 && break; sleep 0.1; done
# The panel sets each new input context to the default engine: pinyin is
# chosen once the list has the focus, as a user switches to it.
use_pinyin() {
    for _ in $(seq 100); do
        ibus engine libpinyin 2>/dev/null
        [ "$(ibus engine 2>/dev/null)" = libpinyin ] && return
        sleep 0.1
    done
    fail "the pinyin engine did not start"
}
# Types a word in pinyin and commits the first candidate with Space.
commit() { xdotool type --delay 60 "$1"; xdotool key space; }

start_program env QT_IM_MODULE=ibus "$work/morvellan"
read -r win_x win_y < <(xdotool getwindowgeometry "$window" | sed -n 's/^ *Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
# From 退出, as the window starts: 软件更新, the tabs, the list.
xdotool windowfocus --sync "$window"
xdotool key Tab Tab Tab
use_pinyin

# Waits for the candidate window of the word being composed and checks that
# it opens under the list's row at <y>, not at a corner of the screen.
candidate_under() {
    local row_y=$1 candidate= cand_x= cand_y=
    under_row() {
        [ -n "$cand_x" ] && [ "$cand_x" -ge "$win_x" ] && [ "$cand_x" -le $((win_x + 193)) ] \
            && [ "$cand_y" -ge "$row_y" ] && [ "$cand_y" -le $((row_y + 19 + 4)) ]
    }
    # The window may first show at a corner and be moved under the cursor a
    # moment later: judged where it settles.
    for _ in $(seq 50); do
        candidate=$(for id in $(xdotool search --onlyvisible --classname ibus-ui-gtk3 2>/dev/null); do
            xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                /Width:/ { w = $NF } END { if (w > 10) print x, y }'
        done | head -n 1)
        [ -n "$candidate" ] && read -r cand_x cand_y <<< "$candidate"
        under_row && break
        sleep 0.1
    done
    [ -n "$candidate" ] || fail "no candidate window"
    under_row || fail "candidate window at $cand_x,$cand_y; the row is at $win_x,$row_y"
    echo "candidate window at $cand_x,$cand_y, under the row at $win_x,$row_y"
}
list_top=$((win_y + 37))

# While "bai" is composed, nothing is chosen; the candidate window opens at
# the list's top, since no title is chosen yet.
xdotool type --delay 60 bai
candidate_under "$list_top"
import -window root "${SCREENSHOTS:-$work}/inputmethod-composing.png"
[ -s "$reports" ] && fail "a title was chosen while the word was still being composed"
xdotool key space
wait_for_report /shown/18
echo "bai + Space committed 白: title 18 (白艾蒿酿酒方) shown"

# A pause starts a new search; within it, committed text extends it.
sleep 0.6
commit dang
wait_for_report /shown/173
commit gui
for _ in $(seq 300); do [ "$(grep -cx /shown/173 "$reports")" = 2 ] && break; sleep 0.1; done
[ "$(grep -cx /shown/173 "$reports")" = 2 ] || fail "当 then 归 did not choose title 173 again"
echo "dang, gui committed 当归: title 173 (当归地黄酒) shown, then chosen again"

# Keys still move the list when no word is composed.
xdotool key Down
wait_for_report /shown/174
xdotool key End
wait_for_report /shown/200
echo "Down and End moved the choice to titles 174 and 200"
# Title 200 is now the last whole row of the list (22 rows show).
xdotool type --delay 60 bai
candidate_under $((list_top + 21 * 19))
xdotool key Escape

# Title 1's page holds a text field that takes the focus when clicked.
xdotool key Home
wait_for_report /shown/1
xdotool mousemove --window "$window" 260 48 click 1
use_pinyin
commit danggui
xdotool key Return
wait_for_report "/typed/$(python3 -c 'import urllib.parse; print(urllib.parse.quote("当归"))')"
echo "the page's text field took 当归 from the input method"
quit_program
