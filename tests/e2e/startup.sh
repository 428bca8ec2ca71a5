#!/usr/bin/env bash
# Starts the real program as a user would, from another working folder and
# with stray arguments that Qt or Chromium would act on if they were read;
# reads the window from the X server; Enter right after start closes it.
# A normal start prints nothing, with no locale set too.
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1

work=$(mktemp -d)
trap 'kill "$pid" $(cat "$work/system_bus.pid" 2>/dev/null) 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A system bus, as every desktop has (a bare root or container has none,
# and the engine says so).
if [ ! -S /run/dbus/system_bus_socket ] && [ -z "${DBUS_SYSTEM_BUS_ADDRESS:-}" ]; then
    dbus-daemon --config-file=/usr/share/dbus-1/session.conf --fork --nopidfile \
        --address="unix:path=$work/system_bus_socket" --print-pid > "$work/system_bus.pid"
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/system_bus_socket"
fi
# And with no locale at all, as a bare session or a service has it.
env -u LANG -u LC_ALL -u LC_CTYPE -u LANGUAGE \
    "$exe" -platform offscreen -style windows -reverse -qwindowtitle Wrong --no-sandbox stray.html \
    2> "$work/stderr" &
pid=$!
window=$(wait_for_window "$pid")
[ -n "$window" ] || fail "no window shown"

title=$(window_title "$window")
[ "$title" = "Morvellan1.01.20160123" ] || fail "window title is '$title'"
has_icon=no
for _ in $(seq 50); do
    xprop -id "$window" _NET_WM_ICON | grep -q 'Icon' && has_icon=yes && break
    sleep 0.1
done
[ "$has_icon" = yes ] || fail "window has no icon"
size=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
[ "$size" = "846x519" ] || fail "window size is $size"
echo "window '$title', $size"

# The web engine starts after the first paint; the window must stay the same
# window (made again, it would flicker and lose its place).
wait_for_engine "$pid"
xprop -id "$window" WM_NAME >/dev/null 2>&1 || fail "the window was made again after it showed"
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key Return
wait_for_exit "$pid"
[ "$exit_code" = 0 ] || fail "exit code after Enter: $exit_code"
echo "Enter closed the program with exit code 0"
# Only what this test's own setting (the sandbox off, as root) makes it say.
printed=$(grep -v -x 'Sandboxing disabled by user.' "$work/stderr")
[ -z "$printed" ] || fail "the program printed:
$printed"
echo "it printed nothing"
