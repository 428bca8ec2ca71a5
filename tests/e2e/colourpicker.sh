#!/usr/bin/env bash
# A page's colour input, clicked by the user and by the page's own script
# at every click, in the real program on a real X server: no window comes,
# and the window still takes input: a click on a title and Down show their
# pages, 退出 ends it.
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1

stage_program "$exe" 3
cat > "$work/txt/medic_wine1.html" <<PAGE
<!DOCTYPE html><meta charset="utf-8"><body style="height:100vh;margin:0">
<input id=c type=color style="position:fixed;left:0;top:0">
<script>
document.addEventListener('click', e => {
    if (e.target.id != 'c') c.click();
    new WebSocket('ws://127.0.0.1:$listener_port/clicked');
});
onload = () => requestAnimationFrame(() => new WebSocket('ws://127.0.0.1:$listener_port/shown/1'));
</script>
PAGE

start_program "$work/morvellan"
click_title "$window" 0
wait_for_report /shown/1
# On the colour input itself, then elsewhere (the page's script clicks it).
xdotool mousemove --window "$window" 215 48 click 1
wait_for_report /clicked
xdotool mousemove --window "$window" 500 250 click 1
wait_for_report /clicked 2
xdotool mousemove --window "$window" 520 260 click 1
wait_for_report /clicked 3
windows=$(count_windows "$pid")
[ "$windows" = 1 ] || fail "the program shows $windows windows"
click_title "$window" 1
wait_for_report /shown/2
xdotool key Down
wait_for_report /shown/3
echo "after three clicks on a colour input: one window; a click showed page 2, Down page 3"
quit_program
echo "退出 ended the program"
