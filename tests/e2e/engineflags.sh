#!/usr/bin/env bash
# A user's own engine flags (QTWEBENGINE_CHROMIUM_FLAGS), which make the
# toolkit drop a program's: the program's own go with them all the same
# (where the user sets none of the same name). Read from the command line
# of the real program's page process.
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1

stage_program "$exe" 1
# The user's flags, and among the program's flags those the page process
# must have with them. Set but empty, the variable still makes the toolkit
# drop a program's flags.
shown=0
check() {
    local users=$1
    shift
    start_program env QTWEBENGINE_CHROMIUM_FLAGS="$users" "$work/morvellan"
    click_title "$window" 0
    shown=$((shown + 1))
    wait_for_report /shown/1 "$shown"
    local page flags flag
    page=$(engine_processes "$pid" renderer | head -n 1)
    [ -n "$page" ] || fail "no page process"
    # (The engine writes its processes' command lines a word to a space.)
    flags=$(tr '\0 ' '\n\n' < "/proc/$page/cmdline")
    for flag in "$@"; do
        grep -qx -- "$flag" <<< "$flags" || fail "with '$users': $flag is not among the page process's flags: $flags"
    done
    echo "with the user's engine flags '$users', the page process has the program's too"
    quit_program
}
check "--disable-smooth-scrolling --num-raster-threads=2" \
    --js-flags=--expose-gc --enable-low-end-device-mode --num-raster-threads=2
check "" --js-flags=--expose-gc --enable-low-end-device-mode
