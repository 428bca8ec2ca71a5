#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb), on a display number the
# server picks itself: two runs on one busy machine never collide on one.
# Without -noreset the server resets when its last client leaves and drops
# whoever connects meanwhile: a program started right after another one
# ended could not connect ("could not connect to display").
# Usage: xvfb.sh <width>x<height>x<depth> <command> [arguments]
set -uo pipefail
screen=$1
shift
dir=$(mktemp -d)
Xvfb -displayfd 3 -noreset -screen 0 "$screen" -nolisten tcp 3> "$dir/display" 2> "$dir/xvfb.log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    kill -0 "$server" 2>/dev/null || { cat "$dir/xvfb.log" >&2; exit 1; }
    sleep 0.05
done
[ -s "$dir/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$dir/display")"
unset XAUTHORITY
"$@"
