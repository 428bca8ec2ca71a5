# Helpers for end-to-end tests: the real executable on an X display (Xvfb).
# shellcheck shell=bash

# Set once the program starts; empty till then, so that an exit trap that
# ends it can run at any moment.
pid=

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Prints the id of the program's window once it is shown. Searches again and
# again: a search fails outright when a window vanishes while it looks.
wait_for_window() {
    local pid=$1 found
    for _ in $(seq 600); do
        found=$(xdotool search --all --onlyvisible --pid "$pid" --name 'Morvellan' 2>/dev/null | head -n 1)
        [ -n "$found" ] && echo "$found" && return
        kill -0 "$pid" 2>/dev/null || return
        sleep 0.1
    done
}

# Copies the program, with the web engine's library it loads from engine/
# beside itself, to a path: copy_program <program> <new path of the program>.
copy_program() {
    cp "$1" "$2"
    cp -r "$(dirname "$1")/engine" "$(dirname "$2")/"
}

# Starts the program in the background and waits for its window; sets pid
# and window. Settings for the program alone go through env (env PATH=...
# program): set before this call, they would hold for its own tools too.
start_program() {
    "$@" &
    pid=$!
    window=$(wait_for_window "$pid")
    [ -n "$window" ] || fail "no window shown: $*"
}

# Prints the web engine's processes of one type (zygote, renderer, ...)
# among a process's descendants: engine_processes <pid> <type>.
engine_processes() {
    local process children=$1 descendants=
    while [ -n "$children" ]; do
        descendants="$descendants $children"
        children=$(for process in $children; do pgrep -P "$process"; done)
    done
    for process in $descendants; do
        grep -q -- "--type=$2" "/proc/$process/cmdline" 2>/dev/null && echo "$process"
    done
}

# Waits until the program's web engine has started (it does so once the
# window has been drawn): the engine's processes are among its descendants.
wait_for_engine() {
    local _
    for _ in $(seq 300); do
        [ -n "$(engine_processes "$1" zygote)" ] && return
        kill -0 "$1" 2>/dev/null || fail "the program ended before its web engine started"
        sleep 0.1
    done
    fail "the web engine did not start"
}

# The keycode of a keysym on the display's first level: keycode_of <keysym>.
keycode_of() {
    xmodmap -pke | awk -v sym="$1" '$4 == sym { print $2; exit }'
}

# Presses keys by their keycodes, in order, and lets them go in the other
# order, through XTest: press_keycodes <keycode>... xdotool, given a keysym
# the layout also has on a level reached with Alt (Debian testing's keypad
# keys), presses Alt with it.
press_keycodes() {
    /usr/bin/python3 - "$@" <<'PY'
import ctypes, sys
x11 = ctypes.cdll.LoadLibrary('libX11.so.6')
xtst = ctypes.cdll.LoadLibrary('libXtst.so.6')
x11.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(x11.XOpenDisplay(None))
codes = [int(code) for code in sys.argv[1:]]
for code in codes:
    xtst.XTestFakeKeyEvent(display, code, True, 0)
for code in reversed(codes):
    xtst.XTestFakeKeyEvent(display, code, False, 0)
x11.XCloseDisplay(display)
PY
}

# Ends the program as a user does, with 退出, and checks it ended well: so
# that what runs at a normal end (a leak check, say) runs.
quit_program() {
    xdotool mousemove --window "$window" 800 481 click 1
    wait_for_exit "$pid"
    [ "$exit_code" = 0 ] || fail "exit code $exit_code after 退出"
}

# Tells the accessibility bus that a screen reader runs (True) or not
# (False), as Orca does when it starts: IsEnabled, and ScreenReaderEnabled
# where the bus still has it (at-spi2-core before 2.62).
say_screen_reader() {
    /usr/bin/python3 - "$1" <<'PY'
import sys
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
set_any = False
for name in ('IsEnabled', 'ScreenReaderEnabled'):
    try:
        bus.call_sync('org.a11y.Bus', '/org/a11y/bus', 'org.freedesktop.DBus.Properties', 'Set',
                      GLib.Variant('(ssv)', ('org.a11y.Status', name, GLib.Variant('b', sys.argv[1] == 'True'))),
                      None, Gio.DBusCallFlags.NONE, -1, None)
        set_any = True
    except GLib.Error:
        pass
sys.exit(0 if set_any else 1)
PY
}

# Points HOME and the XDG folders into a fresh, empty folder.
use_fresh_home() {
    export HOME="$1" XDG_CONFIG_HOME="$1/.config" XDG_CACHE_HOME="$1/.cache" \
        XDG_DATA_HOME="$1/.local/share" XDG_STATE_HOME="$1/.local/state"
}

# Counts the visible top-level windows of a process (xdotool also counts the
# root window in, which is left out here).
count_windows() {
    local root
    root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
    xdotool search --onlyvisible --pid "$1" '' 2>/dev/null | while read -r id; do
        [ "$id" = "$((root))" ] || echo "$id"
    done | wc -l
}

window_title() {
    xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

# Waits up to 30 s for a child process to end and sets exit_code to its
# exit code, or to "timeout". Not for a subshell: only the parent can wait.
wait_for_exit() {
    local pid=$1
    exit_code=timeout
    for _ in $(seq 300); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            exit_code=$?
            return
        fi
        sleep 0.1
    done
}

# A listener on this machine that notes the path of every request it gets,
# a line each, in $reports; test pages announce themselves to it with a
# WebSocket (the one way out that local pages have). Sets listener_port.
start_listener() {
    reports=$(mktemp)
    python3 -u -c '
import base64, hashlib, socket, sys
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(16)
print(server.getsockname()[1], flush=True)
with open(sys.argv[1], "a") as out:
    while True:
        connection, _ = server.accept()
        request = connection.recv(4096).decode("latin-1")
        # Answered as a WebSocket: the engine delays new ones to a host
        # after failed ones.
        for header in request.split("\r\n"):
            if header.lower().startswith("sec-websocket-key:"):
                key = header.split(":", 1)[1].strip() + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"
                accept = base64.b64encode(hashlib.sha1(key.encode()).digest()).decode()
                connection.sendall(("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                    "Connection: Upgrade\r\nSec-WebSocket-Accept: " + accept + "\r\n\r\n").encode())
        connection.close()
        line = request.split("\r\n")[0].split(" ")
        out.write((line[1] if len(line) > 1 else line[0]) + "\n")
        out.flush()
' "$reports" > "$reports.port" &
    listener_pid=$!
    for _ in $(seq 100); do [ -s "$reports.port" ] && break; sleep 0.05; done
    listener_port=$(cat "$reports.port")
    [ -n "$listener_port" ] || fail "the listener did not start"
}

stop_listener() {
    [ -n "${listener_pid:-}" ] && kill "$listener_pid" 2>/dev/null
    [ -n "${reports:-}" ] && rm -f "$reports" "$reports.port"
}

# Waits up to 30 s for a report that matches a pattern (grep -x), or for
# the nth such report.
wait_for_report() {
    local times=${2:-1}
    for _ in $(seq 300); do
        [ "$(grep -cx "$1" "$reports")" -ge "$times" ] && return 0
        sleep 0.1
    done
    fail "no report '$1' ($times) (got: $(tr '\n' ' ' < "$reports"))"
}

# The usual stage: a work folder that goes at the end (with the program
# and the listener), the listener, a copy of the program in the folder with
# n announcing pages beside it: stage_program <program> <n>. Sets work.
stage_program() {
    work=$(mktemp -d)
    trap 'kill "$pid" 2>/dev/null; stop_listener; rm -rf "$work"' EXIT
    start_listener
    copy_program "$1" "$work/morvellan"
    write_announcing_pages "$work/txt" "$2"
}

# Writes pages 1..n into a folder; each announces "/shown/N" once drawn.
write_announcing_pages() {
    local folder=$1 count=$2 n
    mkdir -p "$folder"
    for n in $(seq "$count"); do
        cat > "$folder/medic_wine$n.html" <<PAGE
<!DOCTYPE html><meta charset="utf-8"><title>$n</title><body><h1>第 $n 方</h1><p>页面 $n</p>
<script>onload = () => requestAnimationFrame(() => new WebSocket('ws://127.0.0.1:$listener_port/shown/$n'));</script>
PAGE
    done
}

# Clicks the title in row N (0-based, the list scrolled to the top).
click_title() {
    xdotool mousemove --window "$1" 100 $((37 + 19 * $2 + 9)) click 1
}

# Prints where the first run of pixels of a colour (rrggbb) starts in a
# picture, and how many pixels of it follow in that line: "x y length";
# nothing when the colour is not there.
first_line_of_colour() {
    convert "$1" -depth 8 rgb:- | python3 -c '
import sys
width = int(sys.argv[1])
colour = bytes.fromhex(sys.argv[2])
data = sys.stdin.buffer.read()
at = data.find(colour)
while at >= 0 and at % 3:
    at = data.find(colour, at + 1)
if at >= 0:
    x, y = at // 3 % width, at // 3 // width
    length = 0
    while x + length < width and data[at + 3 * length:at + 3 * length + 3] == colour:
        length += 1
    print(x, y, length)
' "$(identify -format %w "$1")" "$2"
}
