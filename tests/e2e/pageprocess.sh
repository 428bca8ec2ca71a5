#!/usr/bin/env bash
# The page process in the real program: killed, the next choice shows its
# page and the keys still go to the list; hung by a page's script, the next
# choice still shows its page.
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; stop_listener; rm -rf "$work"' EXIT
start_listener
cp "$exe" "$work/morvellan"
write_announcing_pages "$work/txt" 5
cat > "$work/txt/medic_wine4.html" <<PAGE
<!DOCTYPE html><meta charset="utf-8"><title>4</title><body>
<script>onload = () => {
    const s = new WebSocket('ws://127.0.0.1:$listener_port/hanging');
    s.onerror = s.onclose = () => { while (true) {} };
};</script>
PAGE

# Page processes are forked from the engine's zygote (itself inside the
# sandbox's helper when the sandbox is on): the engine processes whose parent
# is one too and that have no children of their own.
page_processes() {
    local engine process
    engine=$(pgrep -f -- '--type=zygote')
    for process in $engine; do
        grep -qx "$(ps -o ppid= -p "$process" | tr -d ' ')" <<< "$engine" \
            && ! pgrep -P "$process" >/dev/null && echo "$process"
    done
}

start_program "$work/morvellan"

click_title "$window" 0
wait_for_report /shown/1
for process in $(page_processes); do kill -9 "$process"; done
xdotool key Down
wait_for_report /shown/2
xdotool key Down
wait_for_report /shown/3
echo "page process killed: the next choices showed pages 2 and 3, chosen with Down"

xdotool key Down
wait_for_report /hanging
xdotool key Down
wait_for_report /shown/5
echo "page 4 hung its process: Down still showed page 5"
kill -0 "$pid" || fail "the program ended"
