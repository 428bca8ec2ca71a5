#!/usr/bin/env bash
# The real program under a real window manager (openbox): the whole window,
# frame included, stands centred on the screen (on a screen too small for
# it, with its title bar and close box on the screen); it can be neither
# resized nor maximised, and minimising works.
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1

home=$(mktemp -d)
trap 'kill "$pid" "$wm" 2>/dev/null; rm -rf "$home"' EXIT
# Iconifying without animation, so that a restored window is there at once.
cat > "$home/rc.xml" <<'RC'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc"><theme><animateIconify>no</animateIconify></theme></openbox_config>
RC
HOME="$home" openbox --sm-disable --config-file "$home/rc.xml" 2>/dev/null &
wm=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

start_program "$exe"

# The frame is known once the window manager has framed the window; the
# program centres the window again then.
read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w, h }')
centred=no
for _ in $(seq 50); do
    read -r x y < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
    IFS=', ' read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //')
    if [ -n "${bottom:-}" ]; then
        frame_x=$((x - left)) frame_y=$((y - top))
        frame_w=$((846 + left + right)) frame_h=$((519 + top + bottom))
        gap_x=$((screen_w - frame_w - 2 * frame_x)) gap_y=$((screen_h - frame_h - 2 * frame_y))
        # Where it does not fit, its top-left corner at the screen's.
        [ "$frame_w" -gt "$screen_w" ] && gap_x=$frame_x
        [ "$frame_h" -gt "$screen_h" ] && gap_y=$frame_y
        if [ "${gap_x#-}" -le 1 ] && [ "${gap_y#-}" -le 1 ]; then centred=yes; break; fi
    fi
    sleep 0.1
done
[ "$centred" = yes ] || fail "frame ${frame_w:-?}x${frame_h:-?} at ${frame_x:-?},${frame_y:-?} on a ${screen_w}x${screen_h} screen"
echo "frame ${frame_w}x${frame_h} at ${frame_x},${frame_y}: placed on the ${screen_w}x${screen_h} screen"

actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
for refused in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
    grep -q "_NET_WM_ACTION_$refused" <<< "$actions" && fail "the window manager offers $refused: $actions"
done
grep -q _NET_WM_ACTION_MINIMIZE <<< "$actions" || fail "no minimise: $actions"
grep -q _NET_WM_ACTION_CLOSE <<< "$actions" || fail "no close: $actions"
echo "the window manager offers minimise and close, not maximise or resize"
# Its theme may still draw a maximise button (the middle of the title bar's
# last three) and maximise on a double click on the title: neither does.
xdotool mousemove $((frame_x + frame_w - 28)) $((frame_y + top / 2)) click 1
xdotool mousemove $((frame_x + frame_w / 2)) $((frame_y + top / 2)) click --repeat 2 1
xdotool mousemove $((frame_x + frame_w / 2)) $((frame_y + frame_h / 2))
size=$(xwininfo -id "$window" | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w "x" h }')
state=$(xprop -id "$window" _NET_WM_STATE)
[ "$size" = 846x519 ] && ! grep -q MAXIMIZED <<< "$state" || fail "maximised: $size, $state"
echo "the title bar's maximise button and a double click on the title left the window at $size"

import -window root "${SCREENSHOTS:-$home}/windowmanager.png"
xdotool windowminimize --sync "$window"
# (--sync waits for the window to go; the window manager says it is hidden
# a moment later.)
for _ in $(seq 50); do
    xprop -id "$window" _NET_WM_STATE | grep -q HIDDEN && break
    sleep 0.1
done
xprop -id "$window" _NET_WM_STATE | grep -q HIDDEN || fail "not minimised"
xdotool windowactivate --sync "$window" 2>/dev/null
for _ in $(seq 50); do
    xprop -id "$window" _NET_WM_STATE | grep -q HIDDEN || break
    sleep 0.1
done
# The close box: the title bar's last button; on a screen too narrow for it,
# Enter on 退出, which has had the focus since the start.
if [ $((frame_x + frame_w - 10)) -lt "$screen_w" ]; then
    xdotool mousemove $((frame_x + frame_w - 10)) $((frame_y + top / 2)) click 1
    closed_by="the close box"
else
    xdotool windowfocus --sync "$window" key Return
    closed_by="Enter on 退出"
fi
wait_for_exit "$pid"
[ "$exit_code" = 0 ] || fail "exit code $exit_code after $closed_by"
echo "minimised, restored and closed with $closed_by: exit code 0"
