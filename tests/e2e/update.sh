#!/usr/bin/env bash
# Clicks 软件更新 in the real program. With a stand-in xdg-open first on PATH
# the browser is handed exactly the update address, once per click, with
# the environment the user started the program with, and the program opens
# no window of its own; with no xdg-open anywhere a click changes nothing
# and the program still responds.
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1
expected="http://$2/?v=Velquist1.01.20160123"

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
record="$work/handed-over"
mkdir "$work/bin" "$work/empty"
cat > "$work/bin/xdg-open" <<STANDIN
#!/bin/sh
env > "$work/environment"
printf '%s\n' "\$*" >> "$record"
STANDIN
chmod +x "$work/bin/xdg-open"

click_update() { xdotool mousemove --window "$window" 710 481 click 1; }
click_exit() { xdotool mousemove --window "$window" 800 481 click 1; }

# Starts the program with the given PATH; sets pid and window.
start_with_path() {
    start_program env PATH="$1" "$exe"
    wait_for_engine "$pid"
}

# Checks that the program still runs with its one window, then closes it
# with 退出 and checks that it ended well.
one_window_then_exit() {
    kill -0 "$pid" 2>/dev/null || fail "$1: the program ended"
    windows=$(count_windows "$pid")
    [ "$windows" = 1 ] || fail "$1: the program shows $windows windows"
    click_exit
    wait_for_exit "$pid"
    [ "$exit_code" = 0 ] || fail "$1: exit code $exit_code after 退出"
}

# Variables that a shell sets for itself.
user_variables() { grep -v -E '^(PWD|OLDPWD|SHLVL|_)=' | sort; }

# A browser is registered.
start_with_path "$work/bin:$PATH"
click_update
for _ in $(seq 100); do [ -s "$record" ] && break; sleep 0.1; done
[ "$(cat "$record" 2>/dev/null)" = "$expected" ] || fail "handed over: '$(cat "$record" 2>/dev/null)'"
echo "handed over: $(cat "$record")"
difference=$(diff <(PATH="$work/bin:$PATH" env | user_variables) <(user_variables < "$work/environment"))
[ -z "$difference" ] || fail "the browser's environment is not the user's:
$difference"
echo "the browser got the user's environment: $(wc -l < "$work/environment") variables, none added or changed"
click_update
for _ in $(seq 100); do [ "$(wc -l < "$record")" = 2 ] && break; sleep 0.1; done
[ "$(wc -l < "$record")" = 2 ] || fail "a second click handed over $(($(wc -l < "$record") - 1)) times"
# Nothing to wait for but time: no third hand-over, no window.
sleep 1
one_window_then_exit "with a browser"

# No browser anywhere: an empty folder is all of PATH.
start_with_path "$work/empty"
click_update
# Nothing to wait for but time: no window comes.
sleep 2
one_window_then_exit "without a browser"
echo "without a browser: nothing shown, and 退出 still works"
