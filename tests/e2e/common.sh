# Helpers for end-to-end tests: the real executable on an X display (Xvfb).
# shellcheck shell=bash

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Prints the id of the program's window once it is shown. Searches again and
# again: a search fails outright when a window vanishes while it looks.
wait_for_window() {
    local pid=$1 found
    for _ in $(seq 600); do
        found=$(xdotool search --onlyvisible --pid "$pid" --name 'Morvellan' 2>/dev/null | head -n 1)
        [ -n "$found" ] && echo "$found" && return
        kill -0 "$pid" 2>/dev/null || return
        sleep 0.1
    done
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
