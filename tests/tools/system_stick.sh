#!/usr/bin/env bash
# haptiwing-sim.exe fly --stick system under Wine, whose DirectInput has no
# force-feedback device here: the tool says so plainly, and events.csv holds
# the calls the plug-in made on Wine's own DirectInput, down to the release.
# Usage: system_stick.sh WINE_RUN HAPTIWING_SIM_EXE WORK_DIR SOURCE_DIR
set -u
wine_run=$1
exe=$2
work=$3
source_dir=$4
rm -rf "$work"
mkdir -p "$work"
cp "$source_dir/samples/Haptiwing.ini" "$work/Haptiwing.ini"
out=$work/out

fail() {
    echo "FAIL: $*"
    exit 1
}

output=$(cd "$work" && "$wine_run" "$exe" fly --stick system --ini Haptiwing.ini --out out 2>&1)
status=$?
echo "$output"
[ "$status" -eq 4 ] || fail "exit status $status, expected 4"
grep -q "The system's DirectInput (.*dinput8.dll): no force-feedback joystick attached" <<<"$output" ||
    fail "the system's DirectInput is not named"
grep -q "has no force-feedback joystick for the plug-in" <<<"$output" || fail "no plain message"

events=$out/events.csv
[ -f "$events" ] || fail "no events.csv"
expected='frame,time,stage,method,object,effect,result,details
1,FRAME_TIME,frame,DirectInput8Create,0,,0x00000000 DI_OK,created 1
1,FRAME_TIME,frame,IDirectInput8A::EnumDevices,1,,0x00000000 DI_OK,flags 0x00000101
1,FRAME_TIME,kill,IDirectInput8A::Release,1,,0x00000000,'
actual=$(sed -E 's/^1,[0-9.]+,/1,FRAME_TIME,/' "$events" | tr -d '\r')
[ "$actual" = "$expected" ] || fail "events.csv differs: $actual"
grep -q "NO FF Device found" "$out/Haptiwing.log" || fail "the log does not say what the plug-in found"
grep -q "DLLKill( )" "$out/Haptiwing.log" || fail "the plug-in was not unloaded"
for file in trace.csv messages.txt report.html; do
    [ -f "$out/$file" ] || fail "no $file"
done
echo "PASS"
