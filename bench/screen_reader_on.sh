#!/usr/bin/env bash
# Runs a command with the accessibility bus saying that a screen reader runs,
# as Orca tells it when it starts, on the session bus it is given
# (dbus-run-session). Usage: screen_reader_on.sh <command> [arguments]
set -euo pipefail
. "$(dirname "$0")/../tests/e2e/common.sh"
say_screen_reader True || { echo "no accessibility bus" >&2; exit 1; }
exec "$@"
