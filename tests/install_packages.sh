#!/usr/bin/env bash
# The scripts' package step, as a user who is not root and has no sudo:
# with everything there it needs neither; with something missing it names
# what to install and stops.
set -uo pipefail
# A copy that nobody can read wherever the checkout lies.
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp "$(dirname "$0")/../scripts/common.sh" "$copy/"
chmod -R a+rX "$copy"
as_nobody() {
    # No sudo on this PATH.
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env PATH=/usr/bin:/bin HOME=/nonexistent bash -c ". '$copy/common.sh'; $1"
}

as_nobody 'install_packages coreutils bash' || { echo "FAIL: stopped though nothing was missing"; exit 1; }
echo "nothing missing: no root, no sudo, no stop"

output=$(as_nobody 'install_packages coreutils morvellan-no-such-package' 2>&1)
status=$?
[ "$status" = 1 ] || { echo "FAIL: exit code $status with a package missing: $output"; exit 1; }
grep -q 'morvellan-no-such-package' <<< "$output" || { echo "FAIL: the message does not name the package: $output"; exit 1; }
echo "something missing: '$(head -n 1 <<< "$output")', exit code 1"
