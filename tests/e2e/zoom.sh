#!/usr/bin/env bash
# A browser's zoom keys, pressed on a real X server: Ctrl with +, =, - and 0,
# and the keypad's +, - and 0, zoom the page whether the list of titles or the
# page has the focus; the zoom holds for the next title chosen. Each page
# says its zoom (its device pixel ratio, in hundredths) as it shows and
# whenever it changes.
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1

stage_program "$exe" 0
for n in 1 2; do
    cat > "$work/txt/medic_wine$n.html" <<PAGE
<!DOCTYPE html><meta charset="utf-8"><title>$n</title><body><h1>第 $n 方</h1><p>页面 $n</p>
<script>
const say = () => new WebSocket('ws://127.0.0.1:$listener_port/zoom/$n/' + Math.round(devicePixelRatio * 100));
onload = () => requestAnimationFrame(say);
onresize = say;
</script>
PAGE
done
start_program "$work/morvellan"

# Does something (presses keys, say), then waits for the page to say the
# zoom it should have (once more than it had said it before).
expect() {
    local page=$1 zoom=$2 before
    shift 2
    before=$(grep -cx "/zoom/$page/$zoom" "$reports")
    "$@"
    wait_for_report "/zoom/$page/$zoom" $((before + 1))
    echo "after '$*': page $page at $zoom %"
}
keys() { xdotool key --clearmodifiers "$@"; }
# Ctrl and a key of the keypad, by their keycodes (see press_keycodes).
keypad() { press_keycodes "$(keycode_of Control_L)" "$(keycode_of "$1")"; }

expect 1 100 click_title "$window" 0
# The list has the focus.
expect 1 110 keys ctrl+plus
expect 1 125 keys ctrl+equal
expect 1 110 keys ctrl+minus
expect 1 125 keypad KP_Add
expect 1 110 keypad KP_Subtract
# The page has the focus.
xdotool mousemove --window "$window" 500 200 click 1
expect 1 125 keys ctrl+plus
# The next title keeps the zoom.
expect 2 125 click_title "$window" 1
expect 2 100 keys ctrl+0
# The keypad's 0 (its key's first keysym Insert), with Num Lock on.
expect 2 110 keypad KP_Add
keys Num_Lock
expect 2 100 keypad KP_Insert
keys Num_Lock
quit_program
