#!/usr/bin/env bash
# Ctrl+C during a real-time flight, as a pilot presses it: the running
# haptiwing-sim gets SIGINT once the plug-in has started up, ends the
# situation, unloads the plug-in (releasing the stick) and writes the files of
# the frames flown beside the last complete flight's, with exit status 5.
# Usage: interrupt.sh HAPTIWING_SIM SOURCE_DIR
set -u
exe=$1
source_dir=$2
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
cp "$source_dir/samples/Haptiwing.ini" "$work/Haptiwing.ini"

fail() {
    echo "FAIL: $*"
    exit 1
}

cd "$work"
# The plug-in runs in a private folder below the temporary one: here, ours.
mkdir tmp
# A complete flight first, whose files the stopped one must leave alone.
TMPDIR="$work/tmp" "$exe" fly --ini Haptiwing.ini --out out --quiet || fail "the first flight failed"
complete=$(wc -l <out/trace.csv)
TMPDIR="$work/tmp" "$exe" fly --real-time --ini Haptiwing.ini --out out >stdout.txt 2>stderr.txt &
pid=$!
started() {
    grep -qs "GetCurrentPlane( ) SUCCEEDED" tmp/haptiwing-sim-*/Modules/Pc/Haptiwing.log
}
for _ in $(seq 600); do
    started && break
    sleep 0.1
done
started || fail "the plug-in did not start up"
kill -INT "$pid"
wait "$pid"
status=$?
cat stderr.txt

[ "$status" -eq 5 ] || fail "exit status $status, expected 5"
grep -q "stopped after frame [0-9]*; the plug-in has released the stick" stderr.txt ||
    fail "no word of the stop"
frames=$(sed -n 's/.*stopped after frame \([0-9]*\);.*/\1/p' stderr.txt)
[ "$(($(wc -l <out/stopped/trace.csv) - 1))" -eq "$frames" ] || fail "trace.csv does not hold the $frames frames flown"
tail -n1 out/stopped/events.csv | grep -q "^$frames,.*,kill,IDirectInput8A::Release,1,,0x00000000," ||
    fail "events.csv does not end with DirectInput released: $(tail -n1 out/stopped/events.csv)"
grep -q "DLLEndSituation" out/stopped/Haptiwing.log || fail "the situation was not ended"
tail -n1 out/stopped/Haptiwing.log | grep -q "DLLKill( )" || fail "the plug-in was not unloaded last"
[ -z "$(ls -A tmp)" ] || fail "the working folder is left behind"
grep -q "^Flew built-in circuit: $frames frames" stdout.txt || fail "the summary is not of the frames flown"
grep -q "stopped by Ctrl+C after frame $frames" stdout.txt || fail "the summary does not say where it stopped"
grep -q "stopped by Ctrl+C after frame $frames" out/stopped/report.html ||
    fail "the report does not say where it stopped"
[ "$(wc -l <out/trace.csv)" -eq "$complete" ] || fail "the complete flight's trace.csv was replaced"
grep -q "The flight did not end" out/report.html && fail "the complete flight's report was replaced"
echo "PASS"
