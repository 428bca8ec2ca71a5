#!/usr/bin/env bash
# A blind user's round with the real screen reader, Orca, with its own
# accessibility bus and a window manager; what Orca would say is read from
# its debug output (its speech itself is off: no sound here). Orca's setting
# to speak an object's position ("3 of 200") is on, as a user who wants
# positions has it.
# 1. the window and 退出, focused, are announced;
# 2. Tab: 软件更新, the tab 中医药酒 (a page tab, 1 of 2), the list with its
#    200 items (no "layered pane" on the way);
# 3. Down: each title whole, with its position; keys that type 阿, 萆 and
#    蚕沙酒方 choose titles 3, 57 and 79, and each is said as it is meant to
#    be heard (57 with its ideographic space, 79 with 㖞 for U+E81F);
# 4. Tab into the page (its document is announced) and out again to 退出;
# 5. the About tab: its host text is read.
# Usage: orca.sh <program> <maker's host>
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1
host=$2

work=$(mktemp -d)
pid= orca=
trap 'kill "$pid" $orca 2>/dev/null; stop_listener; rm -rf "$work"' EXIT
use_fresh_home "$work/home"
export XDG_RUNTIME_DIR="$work/runtime" GSETTINGS_BACKEND=memory
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME/orca"
cat > "$XDG_DATA_HOME/orca/user-settings.conf" <<'SETTINGS'
{"general": {"enablePositionSpeaking": true, "profile": ["Default", "default"],
             "activeProfile": ["Default", "default"], "startingProfile": ["Default", "default"]},
 "profiles": {"default": {"profile": ["Default", "default"], "enablePositionSpeaking": true}},
 "pronunciations": {}, "keybindings": {}}
SETTINGS

openbox --sm-disable > /dev/null 2>&1 &
wm=$!
/usr/libexec/at-spi-bus-launcher --launch-immediately > /dev/null 2>&1 &
bus=$!
trap 'kill "$pid" $orca $wm $bus 2>/dev/null; stop_listener; rm -rf "$work"' EXIT
# Orca writes its debug output in blocks, except to a terminal: it writes
# to one whose other end copies each line to the file read here.
spoken="$work/orca.txt"
python3 -c '
import os, sys
master, slave = os.openpty()
print(os.ttyname(slave), flush=True)
with open(sys.argv[1], "ab", buffering=0) as out:
    while True:
        try:
            data = os.read(master, 65536)
        except OSError:
            break
        if not data:
            break
        out.write(data.replace(b"\r", b""))
' "$spoken" > "$work/terminal" &
copier=$!
for _ in $(seq 50); do [ -s "$work/terminal" ] && break; sleep 0.1; done
orca --debug-file="$(cat "$work/terminal")" --replace --disable=braille --disable=braille-monitor \
    --disable=speech > "$work/orca.log" 2>&1 &
orca="$! $copier"
for _ in $(seq 300); do grep -q 'SCRIPT MANAGER: Activat' "$spoken" 2>/dev/null && break; sleep 0.1; done

start_listener
copy_program "$exe" "$work/morvellan"
write_announcing_pages "$work/txt" 200
start_program "$work/morvellan"

# What Orca has said since the last mark, an utterance a line.
said_from=0
said() { sed -n "$((said_from + 1)),\$p" "$spoken" | sed -n "s/.*SPEECH OUTPUT: '\([^']*\)'.*/\1/p"; }
mark() { said_from=$(wc -l < "$spoken"); }
# Waits until Orca has said each of the given texts (as whole utterances,
# or at their start), in any order.
expect() {
    local text
    for _ in $(seq 100); do
        local missing=
        for text in "$@"; do
            said | grep -qF -- "$text" || missing=$text
        done
        [ -z "$missing" ] && { echo "Orca said: $(said | tr '\n' ' ')"; return; }
        sleep 0.1
    done
    fail "Orca did not say '$missing'; it said: $(said | tr '\n' '|')"
}
# Orca 43 (Debian 12) says a title's place among all 200; later ones
# (Debian 13) count only the titles that show and say so.
if [ "$(orca --version | grep -o '[0-9]*' | head -n 1)" -le 43 ]; then
    place() { echo "$1 of $2"; }
else
    place() { echo " of "; }
fi
refuse() {
    said | grep -qF -- "$1" && fail "Orca said '$1': $(said | tr '\n' '|')"
}
press() { mark; xdotool key "$@"; }

# 1. The window and the focused button (a "push button" in Debian 12's
#    Orca, a "button" in Debian 13's, which also leaves some full stops out).
expect "Morvellan1.01.20160123" "退出 " "button"
# The web engine starts once the window has been drawn: keys after that.
wait_for_engine "$pid"
# 2. The keyboard cycle.
press Tab
expect "软件更新 " "button"
press Tab
expect "中医药酒 page tab" "$(place 1 2)"
press Tab
expect "药酒方目录" "List with"
refuse "layered pane"
# 3. The titles.
press Down
expect "《伤科补要》药酒方-（跌打损伤）" "$(place 1 200)"
press Down
expect "《太平圣惠方》-（祛黧黑斑）" "$(place 2 200)"
# Type-to-select by keys that type 阿, 萆, 蚕沙酒方, as a keyboard layout can.
xmodmap -e "keycode 93 = U963F" -e "keycode 97 = U8406" -e "keycode 103 = U8695" \
    -e "keycode 120 = U6C99" -e "keycode 132 = U9152" -e "keycode 149 = U65B9"
press U963F
expect "阿胶酒" "$(place 3 200)"
sleep 0.6
press U8406
expect "萆　杜仲酒-（痹证）" "$(place 57 200)"
sleep 0.6
press U8695 U6C99 U9152 U65B9
expect "蚕沙酒方-（口眼㖞斜）" "$(place 79 200)"
# 4. Into the page and out again.
press Tab
expect "document web"
press Tab
expect "退出 "
# 5. The About tab.
press Tab Tab
expect "中医药酒 page tab"
press Right
expect "关于 page tab" "$(place 2 2)" "$host"
press shift+Tab shift+Tab Return
wait_for_exit "$pid"
[ "$exit_code" = 0 ] || fail "exit code $exit_code"
echo "退出 gave exit code 0"
