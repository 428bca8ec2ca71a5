#!/usr/bin/env bash
# The real program with its web engine's library (engine/ beside it)
# missing, unreadable, random bytes, another library without the program's
# factory, or cut short inside its code: each time the window shows and
# works, the page area says in Chinese that the page component could not
# be loaded, stderr says why, a title can be chosen, and 退出 ends it with
# exit code 0. Run as another user, for whom a file can be unreadable.
set -uo pipefail
. "$(dirname "$0")/common.sh"
exe=$1

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
chown nobody:nogroup "$XDG_RUNTIME_DIR"
home="$work/home"
mkdir "$home"
chown nobody:nogroup "$home"
use_fresh_home "$home"

copy_program "$exe" "$work/morvellan"
library="$work/engine/morvellan_engine.so"
[ -f "$library" ] || fail "no engine library at $library"
cp "$library" "$work/whole.so"
write_announcing_pages "$work/txt" 2

# Where the executable code of a library ends in its file: the end of the
# loadable segment that may be executed.
code_end() {
    python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
phoff, = struct.unpack_from('<Q', data, 0x20)
phentsize, phnum = struct.unpack_from('<HH', data, 0x36)
for index in range(phnum):
    kind, flags, offset, _, _, filesz = struct.unpack_from('<IIQQQQ', data, phoff + index * phentsize)
    if kind == 1 and flags & 1:
        print(offset + filesz)
        break
PY
}

# The notice is drawn in the page area: dark pixels where a blank page is white.
notice_shown() {
    import -window "$window" "$work/shot.png" 2>/dev/null || return 1
    dark=$(convert "$work/shot.png" -crop 630x420+202+40 -colorspace Gray -threshold 50% \
        -negate -format '%[fx:round(mean*w*h)]' info:)
    [ "${dark:-0}" -gt 50 ]
}

check_case() {
    local name=$1
    start_program "${run_as[@]}" "$work/morvellan" 2> "$work/stderr"
    for _ in $(seq 100); do notice_shown && break; sleep 0.1; done
    notice_shown || fail "$name: no notice in the page area"
    grep -q "Pages cannot be shown: the web engine's library .* cannot be loaded" "$work/stderr" \
        || fail "$name: stderr does not say why: $(cat "$work/stderr")"
    click_title "$window" 1
    sleep 0.3
    kill -0 "$pid" 2>/dev/null || fail "$name: the program ended after a choice"
    quit_program
    echo "$name: notice shown, stderr: $(grep -o 'cannot be loaded: .*' "$work/stderr")"
}

rm "$library"
check_case "missing"

cp "$work/whole.so" "$library"
chmod 000 "$library"
check_case "unreadable"

head -c 3000000 /dev/urandom > "$library"
chmod 644 "$library"
check_case "random bytes"

cp "$(ldconfig -p | sed -n 's/.*libz\.so\.1 (libc6,x86-64) => //p' | head -n 1)" "$library"
check_case "another library"

head -c $(( $(code_end "$work/whole.so") / 2 )) "$work/whole.so" > "$library"
check_case "cut short in its code"
cp "$work/whole.so" "$library"
cp "$work/shot.png" /tmp/brokeninstall-last.png 2>/dev/null || true
