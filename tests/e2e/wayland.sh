#!/usr/bin/env bash
# The real program natively on Wayland, under weston (inside Xvfb, through
# its X11 back end). desktop: weston's desktop shell; the window has the
# program's own title bar (minimise and close only), a page is chosen with
# the keyboard, a double click on the title bar maximises nothing, 退出
# ends it with exit code 0. kiosk: weston's kiosk shell, which puts every
# window in full screen itself; the program fills it and works as usual.
# Usage: wayland.sh <program> desktop|kiosk
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1
shell=$2

work=$(mktemp -d)
trap 'kill "$pid" "$weston" 2>/dev/null; stop_listener; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=x11-backend.so --width=1200 --height=800 --socket=wayland-test \
    --idle-time=0 --shell="$shell-shell.so" > "$work/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/wayland-test" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/wayland-test" ] || fail "weston did not start: $(cat "$work/weston.log")"

start_listener
copy_program "$exe" "$work/morvellan"
write_announcing_pages "$work/txt" 3
WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland "$work/morvellan" > "$work/program.log" 2>&1 &
pid=$!
# The engine starts once the window has been drawn.
for _ in $(seq 300); do
    [ -n "$(engine_processes "$pid" zygote)" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
    sleep 0.1
done

# Where the compositor put the window: its top-left corner, from the title
# bar's first line, the first one of this colour (the palette's Midlight).
# Asked again before each click: a compositor may show the window at its
# own size first and only then full screen.
locate_window() {
    local _
    win_x=
    for _ in $(seq 50); do
        import -window root "$work/shot.png"
        read -r win_x win_y < <(convert "$work/shot.png" txt:- 2>/dev/null \
            | awk -F'[,: ]+' '/#EEEFF1/ { print $1, $2; exit }')
        [ -n "${win_x:-}" ] && return
        sleep 0.1
    done
    fail "no title bar on the screen"
}
# The pointer at a point of the screen (weston's output fills it from the
# top-left corner), by way of a point outside the output: weston follows
# the pointer only once it has seen it come in, and one that was already
# there when its window appeared leaves it pointing at its top-left corner
# (the panel's terminal launcher) whatever the moves.
point_at() {
    xdotool mousemove 1270 790 sleep 0.05 mousemove "$1" "$2"
}
# A click on the first title gives the window the keyboard and the list the
# focus, as for a user; again until the program takes it (a busy machine).
for _ in $(seq 20); do
    locate_window
    point_at $((win_x + 100)) $((win_y + 30 + 37 + 9))
    xdotool click 1
    for _ in $(seq 20); do grep -qx /shown/1 "$reports" && break 2; sleep 0.1; done
done
wait_for_report /shown/1
# The keyboard has reached the program now: Down chooses title 2.
xdotool key Down
wait_for_report /shown/2
echo "$shell shell: a page chosen with the keyboard is shown"

# A double click on the title bar, where a toolkit maximises.
import -window root "${SCREENSHOTS:-$work}/wayland-$shell-before.png"
locate_window
point_at $((win_x + 300)) $((win_y + 10))
    xdotool click --repeat 2 --delay 80 1
import -window root "${SCREENSHOTS:-$work}/wayland-$shell-after.png"
kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
grep -i 'protocol error' "$work/program.log" && fail "protocol error"

if [ "$shell" = desktop ]; then
    # The desktop shell's own maximise key, the pointer in the window: the
    # window takes the size weston gives (the output less its panel),
    # offers a restore button, and a double click on its title bar brings
    # it back to its size.
    title_width() {
        import -window root "$work/shot.png"
        first_line_of_colour "$work/shot.png" EEEFF1 | cut -d' ' -f3
    }
    locate_window
    point_at $((win_x + 500)) $((win_y + 200))
    xdotool key super+shift+m
    for _ in $(seq 50); do [ "$(title_width)" = 1200 ] && break; sleep 0.1; done
    import -window root "${SCREENSHOTS:-$work}/wayland-$shell-maximised.png"
    kill -0 "$pid" 2>/dev/null || fail "maximised: the program ended: $(cat "$work/program.log")"
    grep -iE 'protocol error|xdg_wm_base' "$work/program.log" && fail "maximised: a protocol error"
    [ "$(title_width)" = 1200 ] || fail "maximised: the title bar is $(title_width) wide, not the output's 1200"
    echo "$shell shell: maximised by weston's key to the output's width, the program still runs"
    locate_window
    point_at $((win_x + 300)) $((win_y + 10))
    xdotool click --repeat 2 --delay 80 1
    for _ in $(seq 50); do [ "$(title_width)" = 846 ] && break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null || fail "restored: the program ended: $(cat "$work/program.log")"
    [ "$(title_width)" = 846 ] || fail "a double click on the title bar left it $(title_width) wide"
    echo "$shell shell: a double click on the title bar brought it back to 846"
fi

# From the list back to 退出 with Shift+Tab: the tabs, 软件更新, 退出; Enter.
xdotool key --delay 150 shift+Tab shift+Tab shift+Tab Return
wait_for_exit "$pid"
[ "$exit_code" = 0 ] || fail "exit code $exit_code: $(cat "$work/program.log")"
echo "$shell shell: still running; 退出 gave exit code 0"
