#!/usr/bin/env bash
# A blind user's round with the real screen reader, Orca, with its own
# accessibility bus and a window manager; what Orca says is read from its
# debug output, with a silent speech server of the test's own
# (fakespeech.py) in place of a sound card, so that say-all is heard too.
# Orca's setting to speak an object's position ("3 of 200") is on, as a
# user who wants positions has it.
# 1. the window and 退出, focused, are announced;
# 2. Tab: 软件更新, the tab 中医药酒 (a page tab, 1 of 2), the list with its
#    200 items (no "layered pane" on the way);
# 3. Down: each title whole, with its position; keys that type 阿, 萆 and
#    蚕沙酒方 choose titles 3, 57 and 79, and each is said as it is meant to
#    be heard (57 with its ideographic space, 79 with 㖞 for U+E81F);
# 4. Tab into the recipe: its title (㖞 again); say-all reads the whole
#    recipe in order, headings (with their level), paragraphs, list items,
#    table cells, the link (as one) and the text below the fold, and a key
#    stops it; Down and Up read it a line at
#    a time, End and Home go to its end and start; Enter on a link follows
#    it; Tab leaves it for 退出, Shift+Tab comes back;
# 5. a new choice while the recipe is read: the new one is read next;
# 6. the About tab: its host text is read.
# Orca runs under a user of its own, made for the run and removed after it,
# and without --replace: Orca ends, or will not start beside, another Orca
# of the same user, so runs side by side would meet. The program and both
# buses run as that user too, since a screen reader reads only the programs
# on its own user's buses, and in a process namespace of the run's own,
# which ends all of them with it: a system user's number may belong to
# another account elsewhere (in a Debian root, whose accounts are not the
# machine's), so nothing is looked for or ended by user.
# Usage: orca.sh <program> <maker's host>
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1
host=$2

if [ "$(id -u)" = 0 ]; then
    # A copy of these scripts and of the program that the user can read,
    # whatever the folders above the build allow.
    stage=$(mktemp -d)
    chmod 755 "$stage"
    cp -r "$(dirname "$0")" "$stage/e2e"
    copy_program "$exe" "$stage/morvellan"
    # Users left by runs that were killed (named by the run's process,
    # whose namespace ended their processes with it) go first.
    for stale in $(getent passwd | awk -F: '$1 ~ /^morvellan-orca-[0-9]+$/ { print $1 }'); do
        kill -0 "${stale##*-}" 2>/dev/null || userdel --force "$stale" 2>/dev/null
    done
    user=morvellan-orca-$$
    useradd --system --user-group --no-create-home --home-dir /nonexistent \
        --shell /usr/sbin/nologin "$user" || fail "could not make a user for Orca"
    uid=$(id -u "$user")
    # (Forced: the user's number may be another account's, whose processes
    # would otherwise keep the user from going.)
    trap 'userdel --force "$user"; rm -rf "$stage"' EXIT
    chown -R "$uid:$uid" "$stage"
    echo "Orca, its buses and the program as $user, in a process namespace of their own"
    # The namespace's first process waits a moment for the others to end
    # by themselves (the session bus, told to end as the session does,
    # removes its socket in /tmp as it goes); what is left then ends with it.
    unshare --pid --fork --kill-child --mount --mount-proc /bin/bash -c '
        "$@"
        status=$?
        for _ in $(seq 50); do
            read -r children < /proc/1/task/1/children || children=
            [ -z "$children" ] && break
            sleep 0.1
        done
        exit "$status"' orca-run \
        setpriv --reuid="$uid" --regid="$uid" --clear-groups \
        env USER="$user" LOGNAME="$user" \
        dbus-run-session -- "$stage/e2e/orca.sh" "$stage/morvellan" "$host"
    exit
fi

work=$(mktemp -d)
pid= orca=
trap 'kill "$pid" $orca 2>/dev/null; stop_listener; rm -rf "$work"' EXIT
use_fresh_home "$work/home"
export XDG_RUNTIME_DIR="$work/runtime" GSETTINGS_BACKEND=keyfile
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME/orca"
cat > "$XDG_DATA_HOME/orca/user-settings.conf" <<'SETTINGS'
{"general": {"enablePositionSpeaking": true, "enableSpeech": true,
             "speechServerFactory": "fakespeech", "profile": ["Default", "default"],
             "activeProfile": ["Default", "default"], "startingProfile": ["Default", "default"]},
 "profiles": {"default": {"profile": ["Default", "default"], "enablePositionSpeaking": true,
                          "enableSpeech": true, "speechServerFactory": "fakespeech"}},
 "pronunciations": {}, "keybindings": {}}
SETTINGS
# Orca 49 and later keep their settings in GSettings and read the file above
# no more: the position and the silent speech server there too, in the
# fresh home's key file.
/usr/bin/python3 - <<'PY'
from gi.repository import Gio
source = Gio.SettingsSchemaSource.get_default()
if source and source.lookup("org.gnome.Orca.Speech", True):
    speech = Gio.Settings.new_with_path("org.gnome.Orca.Speech", "/org/gnome/orca/default/speech/")
    speech.set_boolean("speak-position-in-set", True)
    speech.set_string("speech-server-factory", "fakespeech")
    Gio.Settings.sync()
PY
# The silent speech server, where Orca looks for one.
export PYTHONPATH="$(cd "$(dirname "$0")" && pwd)${PYTHONPATH:+:$PYTHONPATH}"

openbox --sm-disable > /dev/null 2>&1 &
wm=$!
/usr/libexec/at-spi-bus-launcher --launch-immediately > /dev/null 2>&1 &
bus=$!
# Orca is ended and waited for: another Orca of the user would keep the
# next run's from starting.
end_orca() {
    kill $orca 2>/dev/null
    for _ in $(seq 50); do kill -0 $orca 2>/dev/null || break; sleep 0.1; done
}
trap 'kill "$pid" $wm $bus 2>/dev/null; end_orca; stop_listener; rm -rf "$work"' EXIT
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
orca --debug-file="$(cat "$work/terminal")" --disable=braille --disable=braille-monitor \
    > "$work/orca.log" 2>&1 &
orca="$! $copier"
for _ in $(seq 300); do grep -q 'SCRIPT MANAGER: Activat' "$spoken" 2>/dev/null && break; sleep 0.1; done
# (Orca will not start beside another Orca of its user's, and says so.)
grep -q 'SCRIPT MANAGER: Activat' "$spoken" 2>/dev/null || fail "Orca did not start: $(cat "$work/orca.log")"

start_listener
copy_program "$exe" "$work/morvellan"
write_announcing_pages "$work/txt" 200
# Title 79's recipe: headings, paragraphs with inline markup, a list, a
# table, a link (to title 80) and text below the fold; its title has the
# character GB18030 placed at U+E81F.
cat > "$work/txt/medic_wine79.html" <<PAGE
<!DOCTYPE html><meta charset="utf-8"><title>蚕沙酒方-（口眼&#xE81F;斜）</title>
<body><h1>蚕沙酒方</h1>
<p>主治：口眼<b>歪斜</b>，<i>手足麻木</i>。</p>
<h2>配方</h2>
<ul><li>蚕沙一升</li><li>黄酒五升</li></ul>
<h3>用量</h3>
<table><tr><td>早</td><td>一杯</td><td>温服</td></tr><tr><td>晚</td><td>半杯</td><td>冷服</td></tr></table>
<p>另见<a href="medic_wine80.html">续方</a>。</p>
<div style="height:2000px"></div>
<p>禁忌：孕妇忌服。</p>
<script>onload = () => requestAnimationFrame(() => new WebSocket('ws://127.0.0.1:$listener_port/shown/79'));</script>
PAGE
start_program "$work/morvellan"

# What Orca has said since the last mark, an utterance a line.
said_from=0
said() { sed -n "$((said_from + 1)),\$p" "$spoken" | sed -n "s/.*SPEECH OUTPUT: '\([^']*\)'.*/\1/p"; }
mark() { said_from=$(wc -l < "$spoken"); }
# Waits until Orca has said each of the given texts (as whole utterances,
# or at their start), in any order: heard ... (status), expect ... (fails).
heard() {
    local text
    for _ in $(seq 100); do
        missing=
        for text in "$@"; do
            said | grep -qF -- "$text" || missing=$text
        done
        [ -z "$missing" ] && { echo "Orca said: $(said | tr '\n' ' ')"; return 0; }
        sleep 0.1
    done
    return 1
}
expect() {
    heard "$@" || fail "Orca did not say '$missing'; it said: $(said | tr '\n' '|')"
}
orca_version=$(orca --version | grep -o '[0-9]*' | head -n 1)
# Orca 43 (Debian 12) says a title's place among all 200; later ones
# (Debian 13) count only the titles that show and say so.
if [ "$orca_version" -le 43 ]; then
    place() { echo "$1 of $2"; }
else
    place() { echo " of "; }
fi
refuse() {
    said | grep -qF -- "$1" && fail "Orca said '$1': $(said | tr '\n' '|')"
}
press() { mark; xdotool key "$@"; }
# Say-all, the keypad's +, by its key alone (with xdotool, Orca would hear
# Alt and + in Debian testing).
say_all() {
    mark
    press_keycodes "$(keycode_of KP_Add)"
}

# 1. The window and the focused button (a "push button" in Debian 12's
#    Orca, a "button" in Debian 13's, which also leaves some full stops out).
#    The toolkit tells a screen reader of the window only once its own link
#    to the accessibility bus is up, which on a busy machine can come after
#    the window was activated: then Orca hears of nothing until the first
#    key, which is said as a warning and not held against the program.
if heard "Morvellan1.01.20160123"; then
    expect "Morvellan1.01.20160123" "退出 " "button"
else
    echo "WARNING: Orca heard nothing of the window at start; it said: $(said | tr '\n' '|')" >&2
fi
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
# 3. The titles. The first Down chooses title 1, which Orca has just read
#    as the list took the focus: Orca 43 reads it again, later ones (which
#    took it for the focus already) keep still; the page shows either way.
press Down
if [ "$orca_version" -le 43 ]; then
    expect "《伤科补要》药酒方-（跌打损伤）" "$(place 1 200)"
fi
wait_for_report /shown/1
press Down
expect "《太平圣惠方》-（祛黧黑斑）" "$(place 2 200)"
# Type-to-select by keys that type 阿, 萆, 蚕沙酒方, as a keyboard layout can
# (keys that no layout here uses: xdotool adds Control to a key that has a
# Control level in it).
xmodmap -e "keycode 154 = U963F" -e "keycode 97 = U8406" -e "keycode 103 = U8695" \
    -e "keycode 120 = U6C99" -e "keycode 132 = U9152" -e "keycode 149 = U65B9"
press U963F
expect "阿胶酒" "$(place 3 200)"
sleep 0.6
press U8406
expect "萆　杜仲酒-（痹证）" "$(place 57 200)"
sleep 0.6
press U8695 U6C99 U9152 U65B9
expect "蚕沙酒方-（口眼㖞斜）" "$(place 79 200)"
# 4. Into the recipe: its title; say-all; line by line; a link; out again.
wait_for_report /shown/79
# The reading text follows the page a moment after it is drawn.
reading_has() {
    local nodes
    for _ in $(seq 100); do
        nodes=$("$(dirname "$0")/atspi_tree.py" morvellan 2>&1)
        grep -qF "$1" <<< "$nodes" && return
        sleep 0.1
    done
    fail "the reading text never held '$1'; the page view held:
$(grep -v '^ *list-item|' <<< "$nodes")"
}
reading_has "孕妇忌服"
press Tab
expect "蚕沙酒方-（口眼㖞斜）"
# Say-all (the keypad's +): the whole recipe, in order.
say_all
recipe=("蚕沙酒方 1级标题" "主治：口眼歪斜，手足麻木。" "配方 2级标题" 蚕沙一升 黄酒五升 "用量 3级标题" 早 一杯 温服 晚 半杯 冷服
    "另见续方 链接。" "禁忌：孕妇忌服。")
expect "${recipe[@]}"
said | grep -o -F -e "$(IFS=$'\n'; echo "${recipe[*]}")" | uniq | tr '\n' '|' > "$work/order"
[ "$(cat "$work/order")" = "$(IFS='|'; echo "${recipe[*]}")|" ] \
    || fail "say-all read the recipe out of order: $(cat "$work/order")"
echo "say-all read the whole recipe in order"
# The keyboard: Home to the start (Orca says the character there), then a
# line at a time; End to the end, and up to the link's line. (End first:
# later Orcas read all without moving the caret, and a Home that moves
# nothing says nothing.)
press End
sleep 0.3
press Home
expect "蚕"
press Down
expect "主治：口眼歪斜，手足麻木。"
press Down
expect "配方 2级标题"
press Up
expect "主治：口眼歪斜，手足麻木。"
press End
sleep 0.3
press Up
expect "另见续方 链接。"
# The link, from its line: Enter follows it as a click would.
press Return
wait_for_report /shown/80
echo "Enter on the link showed the page it leads to"
press Tab
expect "退出 "
press shift+Tab
expect "80" "第 80 方"
# 5. A new choice while reading: the new recipe is what is read next.
#    (Orca 49 and later begin a say-all in a program's text where their
#    last one ended, whatever the caret: here within the new recipe's
#    second line, its first having been said with the focus.)
if [ "$orca_version" -le 48 ]; then
    recipe80=("第 80 方" "页面 80")
else
    recipe80=("页面 80")
fi
say_all
expect "${recipe80[@]}"
press shift+Tab
expect "药酒方目录"
press Down
wait_for_report /shown/80 2
reading_has "页面 80"
press Tab
expect "80" "第 80 方"
say_all
expect "${recipe80[@]}"
refuse "蚕沙酒方"
# 6. The About tab.
press Tab Tab Tab
expect "中医药酒 page tab"
press Right
expect "关于 page tab" "$(place 2 2)" "$host"
press shift+Tab shift+Tab Return
wait_for_exit "$pid"
[ "$exit_code" = 0 ] || fail "exit code $exit_code"
echo "退出 gave exit code 0"
