#!/usr/bin/env bash
# A flight whose results do not fit on the disk: haptiwing-sim names the file
# and the system's reason, and the output folder keeps the previous flight's
# complete set, with nothing cut short or left over beside it. The disk is a
# 1 MB tmpfs in a private mount namespace; where the system allows neither,
# the test is skipped (exit 77).
set -u
sim=$1

if ! unshare -r -m true 2>/dev/null; then
    echo "skipped: this machine does not allow a private mount namespace (unshare -r -m)"
    exit 77
fi

exec unshare -r -m bash -s "$sim" <<'INNER'
set -u
sim=$1
work=$(mktemp -d)
trap 'umount "$work/disk" 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/disk"
if ! mount -t tmpfs -o size=1m tmpfs "$work/disk" 2>/dev/null; then
    echo "skipped: cannot mount a tmpfs here"
    exit 77
fi
cd "$work"
printf 'time,air_speed\n0.1,5\n0.2,6\n' >short.csv

if ! "$sim" fly short.csv --out disk/out --quiet; then
    echo "FAIL: the short flight should fit"
    exit 1
fi
cp -r disk/out before

"$sim" fly --out disk/out --quiet 2>err.txt
status=$?
cat err.txt
fail=0
if [ "$status" -ne 4 ]; then
    echo "FAIL: exit status $status, expected 4"
    fail=1
fi
if ! grep -Eq '^haptiwing-sim: cannot write disk/out/[A-Za-z.]+: No space left on device; disk/out keeps what it held$' err.txt; then
    echo "FAIL: the message should name the file and the system's reason"
    fail=1
fi
if ! diff -r before disk/out; then
    echo "FAIL: the folder should hold the short flight's set, unchanged"
    fail=1
fi
exit $fail
INNER
