#!/usr/bin/env bash
# The page process in the real program: killed, the page on show comes back
# by itself, the next choice shows its page and the keys still go to the
# list; hung by a page's script, the next choice still shows its page. And
# the mouse on the list: a click on the title already chosen shows its page
# again, the right button chooses nothing.
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1

stage_program "$exe" 7
cat > "$work/txt/medic_wine4.html" <<PAGE
<!DOCTYPE html><meta charset="utf-8"><title>4</title><body>
<script>onload = () => {
    const s = new WebSocket('ws://127.0.0.1:$listener_port/hanging');
    s.onerror = s.onclose = () => { while (true) {} };
};</script>
PAGE

# The program's page processes.
page_processes() { engine_processes "$pid" renderer; }

start_program "$work/morvellan"

click_title "$window" 0
wait_for_report /shown/1
killed=$(page_processes)
[ -n "$killed" ] || fail "no page process found"
kill -9 $killed
wait_for_report /shown/1 2
echo "page process $killed killed: page 1 came back by itself"
xdotool key Down
wait_for_report /shown/2
xdotool key Down
wait_for_report /shown/3
echo "the next choices showed pages 2 and 3, chosen with Down"

xdotool key Down
wait_for_report /hanging
xdotool key Down
wait_for_report /shown/5
echo "page 4 hung its process: Down still showed page 5"

click_title "$window" 4
wait_for_report /shown/5 2
echo "a click on title 5, already chosen, showed its page again"
# Had the right button chosen title 6, Down would go on to title 7.
xdotool mousemove --window "$window" 100 $((37 + 19 * 5 + 9)) click 3
xdotool key Down
wait_for_report /shown/6
grep -qx /shown/7 "$reports" && fail "the right button chose a title"
echo "the right button on title 6 chose nothing: Down went from 5 to 6"
quit_program
