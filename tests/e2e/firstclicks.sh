#!/usr/bin/env bash
# Titles clicked on a real X server the moment the window shows, while the
# web engine is still starting: the window takes the clicks, and the page
# of the last title clicked is the one left on show. (Whether a click is
# taken before the engine's start or just after it depends on the machine;
# tst_pageview asks for pages before the start itself.)
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1

stage_program "$exe" 3
"$work/morvellan" &
pid=$!
# Sooner than wait_for_window looks.
for _ in $(seq 2000); do
    window=$(xdotool search --onlyvisible --pid "$pid" --name Morvellan 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended"
    sleep 0.01
done
[ -n "$window" ] || fail "no window shown"
if [ -z "$(engine_processes "$pid" zygote)" ]; then engine="not yet started"; else engine="started"; fi
click_title "$window" 0
click_title "$window" 2
wait_for_report /shown/3
# Nothing clicked before it comes after it.
sleep 1
last=$(tail -n 1 "$reports")
[ "$last" = /shown/3 ] || fail "the last page shown is $last (got: $(tr '\n' ' ' < "$reports"))"
echo "titles 1 and 3 clicked as the window showed, the engine $engine: page 3 is on show"
quit_program
