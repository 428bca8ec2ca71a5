#!/usr/bin/env bash
# The real program on the Wayland compositors people use, each nested in
# Xvfb through its X11 back end: sway (wlroots, tiling), cage (a kiosk that
# maximises every window), mutter (GNOME's) and kwin_wayland (KDE's). On each:
# the window floats or is placed at its own size (cage: the size it gives),
# a title chosen by mouse and one by Down show their pages, minimise leaves
# the page drawing (where the compositor can minimise, the window goes and
# comes back with its page), the compositor's maximise or full screen gives
# the window the size asked for with the page drawing and a way back, and
# 退出 gives exit code 0.
# Usage: compositors.sh <program> sway|cage|mutter|kwin
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1
kind=$2
shots=${SCREENSHOTS:-}

work=$(mktemp -d)
compositor= pid=
# The compositor's own clients (cage's) outlive it unless ended first.
stop_compositor() {
    [ -n "$compositor" ] || return 0
    pkill -P "$compositor"
    kill "$compositor"
}
trap 'kill "$pid" 2>/dev/null; stop_compositor 2>/dev/null; stop_listener; rm -rf "$work"' EXIT
runtime="$work/runtime"
mkdir -m 700 "$runtime"
output_w=1024 output_h=768

# sway and cage refuse to run as root: they run as nobody, in a runtime
# folder of nobody's, with the display's key; the program (root) reaches
# their socket all the same. Started in the background, and in place of its
# shell, so that $! is the compositor itself and the trap ends it.
as_nobody() {
    chmod 755 "$work"
    chown nobody:nogroup "$runtime"
    cp "${XAUTHORITY:-$HOME/.Xauthority}" "$runtime/xauthority" 2>/dev/null
    chown nobody "$runtime/xauthority" 2>/dev/null
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env HOME="$runtime" XDG_RUNTIME_DIR="$runtime" XAUTHORITY="$runtime/xauthority" \
        WLR_BACKENDS=x11 WLR_RENDERER=pixman WLR_X11_OUTPUTS=1 "$@"
}

case $kind in
sway)
    printf 'output * bg #336699 solid_color\ndefault_border none\n' > "$runtime/config"
    chown nobody "$runtime/config"
    as_nobody sway -c "$runtime/config" > "$work/compositor.log" 2>&1 &
    ;;
cage)
    as_nobody cage -- sleep 600 > "$work/compositor.log" 2>&1 &
    ;;
mutter)
    # mutter 49 and later have no nested mode on X11 any more: there it
    # runs headless, with a virtual monitor, where nothing can be seen or
    # clicked from outside (see below).
    if mutter --help 2>&1 | grep -q -- --nested; then
        headless=
        XDG_RUNTIME_DIR="$runtime" MUTTER_DEBUG_DUMMY_MODE_SPECS=${output_w}x$output_h \
            mutter --wayland --nested --no-x11 --wayland-display=wayland-1 > "$work/compositor.log" 2>&1 &
    else
        headless=yes
        XDG_RUNTIME_DIR="$runtime" mutter --wayland --headless --no-x11 \
            --virtual-monitor ${output_w}x$output_h --wayland-display=wayland-1 \
            > "$work/compositor.log" 2>&1 &
    fi
    ;;
kwin)
    # Its file capability cannot be granted here: a copy runs without.
    cp /usr/bin/kwin_wayland "$work/kwin_wayland"
    XDG_RUNTIME_DIR="$runtime" "$work/kwin_wayland" --socket wayland-1 --width $output_w \
        --height $output_h --x11-display "$DISPLAY" > "$work/compositor.log" 2>&1 &
    ;;
*) fail "no such compositor: $kind" ;;
esac
compositor=$!
socket=
for _ in $(seq 100); do
    socket=$(find "$runtime" -maxdepth 1 -name 'wayland-[0-9]' -type s -printf '%f\n' | head -n 1)
    [ -n "$socket" ] && break
    sleep 0.1
done
[ -n "$socket" ] || fail "$kind did not start: $(cat "$work/compositor.log")"
sway_ipc() { swaymsg -s "$(ls "$runtime"/sway-ipc.*)" "$@"; }

start_listener
copy_program "$exe" "$work/morvellan"
write_announcing_pages "$work/txt" 6
XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland \
    QT_LOGGING_RULES="morvellan.window.debug=true" "$work/morvellan" > "$work/program.log" 2>&1 &
pid=$!

if [ -n "${headless:-}" ]; then
    # Headless, the window cannot be seen or clicked: that it is drawn (the
    # engine starts only after the window's first paint), that the program
    # keeps running with no protocol error, and that it ends when asked is
    # what can be checked.
    wait_for_engine "$pid"
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
    grep -i 'protocol error' "$work/program.log" && fail "protocol error: $(cat "$work/program.log")"
    kill "$pid"
    wait_for_exit "$pid"
    echo "$kind (headless, $(mutter --version | head -n 1)): the window was drawn, no protocol error"
    exit 0
fi

# The window, from the screen: the top-left corner of its title bar, the
# first pixel of its colour (the palette's Midlight), and the width of its
# first line.
locate_window() {
    local _
    win_x=
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
        import -window root "$work/shot.png"
        read -r win_x win_y win_w < <(first_line_of_colour "$work/shot.png" EEEFF1)
        [ -n "${win_x:-}" ] && return
        sleep 0.1
    done
    fail "no title bar on the screen"
}
shot() { [ -n "$shots" ] && import -window root "$shots/compositor-$kind-$1.png"; }

# Placement and size.
locate_window
case $kind in
cage)
    # A kiosk: the window takes the whole output, as cage asks.
    for _ in $(seq 50); do
        [ "$win_w" -ge $output_w ] && break
        sleep 0.1
        locate_window
    done
    [ "$win_x,$win_y" = 0,0 ] && [ "$win_w" -ge $output_w ] \
        || fail "not given the output: title bar at $win_x,$win_y, $win_w wide"
    echo "cage: the window takes the whole output, title bar at 0,0"
    ;;
*)
    # Until the compositor shows the window whole: on a busy machine a
    # screenshot may catch its first frame half drawn.
    for _ in $(seq 50); do
        [ "$win_w" = 846 ] && break
        sleep 0.1
        locate_window
    done
    [ "$win_w" = 846 ] || fail "the title bar is $win_w pixels wide, not 846"
    if [ "$kind" = sway ]; then
        floating=$(sway_ipc -t get_tree | python3 -c 'import json, sys
def walk(node):
    if node.get("app_id"):
        print(node["type"], node["rect"]["width"], node["rect"]["height"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))')
        [ "$floating" = "floating_con 846 549" ] || fail "sway holds the window as: $floating"
    fi
    echo "$kind: the window stands at $win_x,$win_y at its own width (846)${floating:+, sway: $floating}"
    ;;
esac
shot placed

# A title by mouse, once the keyboard reaches the program (again until it
# does: a busy machine), then one by Down.
for _ in $(seq 20); do
    locate_window
    xdotool mousemove $((win_x + 100)) $((win_y + 30 + 37 + 9)) click 1
    for _ in $(seq 20); do grep -qx /shown/1 "$reports" && break 2; sleep 0.1; done
done
wait_for_report /shown/1
xdotool key Down
wait_for_report /shown/2
echo "$kind: titles chosen by mouse and by Down show their pages"

# Minimise, with the title bar's own button.
minimise_x=$((win_x + win_w - 4 - 24 - 4 - 12))
xdotool mousemove "$minimise_x" $((win_y + 15)) click 1
sleep 1
shot minimised
case $kind in
mutter | kwin)
    # These minimise: the window goes, and comes back by the keyboard.
    import -window root "$work/shot.png"
    [ -n "$(first_line_of_colour "$work/shot.png" EEEFF1)" ] && fail "$kind did not minimise the window"
    xdotool key --delay 200 alt+Tab
    locate_window
    echo "$kind: minimised, and back with Alt+Tab"
    ;;
*)
    echo "$kind: minimise changes nothing here"
    ;;
esac
xdotool key Down
wait_for_report /shown/3
echo "$kind: after minimise the next title shows its page"

# The compositor's maximise or full screen.
case $kind in
sway)
    sway_ipc fullscreen enable > /dev/null
    for _ in $(seq 50); do locate_window; [ "$win_w" -ge $output_w ] && break; sleep 0.1; done
    [ "$win_x,$win_y" = 0,0 ] && [ "$win_w" -ge $output_w ] || fail "full screen: title bar at $win_x,$win_y, $win_w wide"
    xdotool key Down
    wait_for_report /shown/4
    shot fullscreen
    # Back with a double click on the title bar.
    xdotool mousemove 300 10 click --repeat 2 --delay 80 1
    for _ in $(seq 50); do locate_window; [ "$win_w" = 846 ] && break; sleep 0.1; done
    [ "$win_w" = 846 ] || fail "a double click left the window $win_w wide"
    echo "sway: full screen gave the window the output and the page drew; a double click on the title bar brought it back to 846"
    ;;
mutter | kwin)
    # Their maximise shortcuts leave a window of a fixed size as it is.
    [ "$kind" = mutter ] && xdotool key super+Up alt+F10 || xdotool key super+Page_Up
    sleep 1
    locate_window
    [ "$win_w" = 846 ] || fail "$kind maximised the window to $win_w"
    xdotool key Down
    wait_for_report /shown/4
    echo "$kind: its maximise shortcuts left the window at its size, the page drawing"
    ;;
cage)
    xdotool key Down
    wait_for_report /shown/4
    echo "cage: maximised by cage, the page draws"
    ;;
esac
shot end
grep -i 'protocol error' "$work/program.log" && fail "protocol error: $(cat "$work/program.log")"

# 退出
locate_window
xdotool mousemove $((win_x + 800)) $((win_y + 30 + 481)) click 1
wait_for_exit "$pid"
[ "$exit_code" = 0 ] || fail "exit code $exit_code: $(cat "$work/program.log")"
echo "$kind: 退出 gave exit code 0"
