#!/usr/bin/env bash
# A recipe page in the real program tries to go to the web by itself (a
# script, on load) and offers a link there: only the user's click on the
# link, made on a real X server, takes the view to the web.
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1

stage_program "$exe" 1
cat > "$work/txt/medic_wine1.html" <<PAGE
<!DOCTYPE html><meta charset="utf-8"><body style="margin:0">
<a href="http://127.0.0.1:$listener_port/clicked" style="display:block;height:100vh">链接</a>
<script>
onload = () => requestAnimationFrame(() => {
    location = 'http://127.0.0.1:$listener_port/unasked';
    new WebSocket('ws://127.0.0.1:$listener_port/shown/1');
});
</script>
PAGE

start_program "$work/morvellan"
click_title "$window" 0
wait_for_report /shown/1
xdotool mousemove --window "$window" 500 250 click 1
wait_for_report /clicked
grep -qx /unasked "$reports" && fail "the page went to the web by itself"
echo "the page's own way to the web was refused; the user's click on its link was followed"
quit_program
