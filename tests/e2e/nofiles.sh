#!/usr/bin/env bash
# Chooses several recipes in the real program with a fresh, empty home
# folder and checks that the program left nothing anywhere: not in the home
# folder, the runtime folder, the root folder, the temporary folders or
# shared memory, neither files nor folders. The first page stores whatever a
# page can store. Run with a session bus of its own and with none, with a
# runtime folder and without one (su, cron, ssh without a login), as root
# and as another user: every way the program works (pages, type-to-select,
# the update hand-over) and writes nothing.
# Usage: nofiles.sh <program> [runtime|no-runtime] [root|user]
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1
runtime=${2:-runtime}
user=${3:-root}

home=$(mktemp -d)
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; stop_listener; rm -rf "$home" "$work"' EXIT
use_fresh_home "$home"
run_as=()
if [ "$user" = user ]; then
    # nobody, with the display's key and a home and runtime folder of its own
    run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    chmod 755 "$work"
    chown nobody:nogroup "$home"
    cp "${XAUTHORITY:-$HOME/.Xauthority}" "$work/xauthority" 2>/dev/null && chown nobody "$work/xauthority"
    export XAUTHORITY="$work/xauthority"
fi
if [ "$runtime" = runtime ]; then
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    [ "$user" = user ] && chown nobody:nogroup "$XDG_RUNTIME_DIR"
else
    unset XDG_RUNTIME_DIR
fi
runtime_said="no runtime folder"
[ -n "${XDG_RUNTIME_DIR:-}" ] && runtime_said="runtime folder $XDG_RUNTIME_DIR"
bus_said="no session bus"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && bus_said="a session bus"
echo "as $([ "$user" = user ] && echo nobody || echo root); $runtime_said; $bus_said"

# A browser that notes what it was handed.
mkdir "$work/bin"
cat > "$work/bin/xdg-open" <<STANDIN
#!/bin/sh
printf '%s\n' "\$*" > "$work/handed-over"
STANDIN
chmod +x "$work/bin/xdg-open"
[ "$user" = user ] && chown nobody:nogroup "$work"
export PATH="$work/bin:$PATH"

# The program with pages of its own beside it.
start_listener
copy_program "$exe" "$work/morvellan"
write_announcing_pages "$work/txt" 6
cat > "$work/txt/medic_wine1.html" <<PAGE
<!DOCTYPE html><meta charset="utf-8"><title>storing</title><script>
const stored = [];
const done = what => {
    stored.push(what);
    if (stored.length === 7) new WebSocket('ws://127.0.0.1:$listener_port/stored');
};
const db = indexedDB.open('recipes', 1);
db.onupgradeneeded = () => db.result.createObjectStore('wines');
db.onsuccess = db.onerror = () => done('indexedDB');
navigator.storage.estimate().then(() => done('estimate'), () => done('estimate'));
caches.open('wines').then(c => c.put('wine.txt', new Response('x'))).then(() => done('cache'), () => done('cache'));
try { localStorage.setItem('wine', 'x'); sessionStorage.setItem('wine', 'x'); } catch (e) {}
document.cookie = 'wine=x; max-age=99999';
done('storage');
navigator.storage.persist().then(() => done('persist'), () => done('persist'));
try {
    openDatabase('wines', '1', 'wines', 100000).transaction(
        t => t.executeSql('CREATE TABLE IF NOT EXISTS wine (name)'), () => done('sql'), () => done('sql'));
} catch (e) { done('sql'); }
try {
    webkitRequestFileSystem(TEMPORARY, 1000,
        fs => fs.root.getFile('wine', { create: true }, () => done('files'), () => done('files')), () => done('files'));
} catch (e) { done('files'); }
</script>
PAGE

# Every place a program could leave something, as it is before the start.
places=(/ /tmp /var/tmp /dev/shm "$home" ${XDG_RUNTIME_DIR:+"$XDG_RUNTIME_DIR"})
snapshot() {
    local place
    for place in "${places[@]}"; do
        if [ "$place" = "$home" ] || [ "$place" = "${XDG_RUNTIME_DIR:-}" ]; then
            find "$place" -mindepth 1
        else
            find "$place" -mindepth 1 -maxdepth 1
        fi
    done | sort
}
before=$(snapshot)

start_program "${run_as[@]}" "$work/morvellan"

# Titles 1, 3 and 5 by mouse, then a step down by keyboard.
click_title "$window" 0
wait_for_report /stored
for row in 2 4; do
    click_title "$window" "$row"
    wait_for_report "/shown/$((row + 1))"
done
xdotool key Down
wait_for_report /shown/6
# Type-to-select by a key that types 阿, as a keyboard layout can.
xmodmap -e "keycode 154 = U963F"
xdotool key U963F
wait_for_report /shown/3
# 软件更新
xdotool mousemove --window "$window" 710 481 click 1
for _ in $(seq 100); do [ -s "$work/handed-over" ] && break; sleep 0.1; done
grep -q '^http://.*/?v=Velquist1.01.20160123$' "$work/handed-over" || fail "nothing handed over"
# 退出
xdotool mousemove --window "$window" 800 481 click 1
wait_for_exit "$pid"
[ "$exit_code" = 0 ] || fail "exit code $exit_code"

# Whether another program (a compiler, say) has a file open: a file the
# program or its engine has open is still its own.
open_elsewhere() {
    local link holder
    for link in /proc/[0-9]*/fd/*; do
        [ "$(readlink "$link" 2>/dev/null)" = "$1" ] || continue
        holder=$(cat "${link%/fd/*}/comm" 2>/dev/null)
        case $holder in morvellan | QtWebEngineProc*) ;; *) return 0 ;; esac
    done
    return 1
}
# What is there after the end and still there a moment later (other
# programs on a busy machine come and go in /tmp meanwhile).
check_nothing_left() {
    local after left entry
    after=$(snapshot)
    sleep 2
    left=$(comm -13 <(echo "$before") <(comm -12 <(echo "$after") <(snapshot)) |
        while read -r entry; do [ -e "$entry" ] && ! open_elsewhere "$entry" && echo "$entry"; done)
    # The engine makes a file in /dev/shm and removes it at once (its
    # shared memory, and a probe whether that memory may hold code): a
    # program killed between the two leaves that file, which no program can
    # prevent. Said, and taken away, only after a kill.
    if [ -n "${2:-}" ]; then
        local moment
        moment=$(grep -E '^/dev/shm/\.org\.chromium\.Chromium\.[A-Za-z0-9]{6}$' <<< "$left")
        if [ -n "$moment" ]; then
            echo "WARNING: $1: the engine's own file of a moment, left by a kill within that moment: $moment" >&2
            xargs rm -f <<< "$moment"
            left=$(grep -vxF -e "$moment" <<< "$left")
        fi
    fi
    [ -z "$left" ] || fail "$1: the program left files or folders:
$left"
}
check_nothing_left "after 退出"
echo "pages, type-to-select and the update hand-over worked; nothing left in ${places[*]}"

# Where there is no runtime folder the program stands one in while the
# toolkit starts: killed at any moment of its start, it leaves that behind
# as little as anything else, whatever PATH it was started with (every
# other time none of any use, as some launchers give).
if [ "$runtime" = no-runtime ]; then
    mkdir "$work/empty"
    path=$PATH
    for kill_after in $(seq 0 17 500); do
        [ "$path" = "$PATH" ] && path=$work/empty || path=$PATH
        "${run_as[@]}" env PATH="$path" "$work/morvellan" 2>/dev/null &
        sleep "$(printf '0.%03d' "$kill_after")"
        kill -KILL $! 2>/dev/null
        wait $! 2>/dev/null
    done
    check_nothing_left "killed while it starts" after-kills
    # Where no display answers the toolkit ends the program while the
    # stand-in is there: every time, not only at the right moment.
    for path in "$PATH" "$work/empty"; do
        ("${run_as[@]}" env DISPLAY=:65000 WAYLAND_DISPLAY= PATH="$path" "$work/morvellan") 2>/dev/null
    done
    check_nothing_left "ended by the toolkit for want of a display"
    echo "killed 30 times 0 to 500 ms after its start, and ended for want of a display, with and without a PATH: nothing left in ${places[*]}"
fi
