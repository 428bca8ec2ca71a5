#!/usr/bin/env bash
# A user's own engine flags (QTWEBENGINE_CHROMIUM_FLAGS), which make the
# toolkit drop a program's: the program's own go with them all the same
# (where the user sets none of the same name). Read from the command line
# of the real program's page process.
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1

stage_program "$exe" 1
start_program env QTWEBENGINE_CHROMIUM_FLAGS="--disable-smooth-scrolling --num-raster-threads=2" \
    "$work/morvellan"
click_title "$window" 0
wait_for_report /shown/1
page=$(engine_processes "$pid" renderer | head -n 1)
[ -n "$page" ] || fail "no page process"
# (The engine writes its processes' command lines a word to a space.)
flags=$(tr '\0 ' '\n\n' < "/proc/$page/cmdline")
for flag in --js-flags=--expose-gc --enable-low-end-device-mode --num-raster-threads=2; do
    grep -qx -- "$flag" <<< "$flags" || fail "$flag is not among the page process's flags: $flags"
done
echo "with the user's engine flags, the page process has the program's too"
quit_program
