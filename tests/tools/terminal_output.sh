#!/usr/bin/env bash
# haptiwing-sim.exe on a terminal under Wine: its output reaches the console a
# line or a block at a time, not a character at a time (which Wine's console
# turns into a cursor dance per character, and which made a summary take
# seconds to appear). Each line the tool prints must come out of the terminal
# whole.
# Usage: terminal_output.sh WINE_RUN HAPTIWING_SIM_EXE WORK_DIR SOURCE_DIR
set -u
wine_run=$1
exe=$2
work=$3
source_dir=$4
rm -rf "$work"
mkdir -p "$work"
cp "$source_dir/samples/Haptiwing.ini" "$work/Haptiwing.ini"
printf 'time,air_speed,phase\n0.05,0,parked\n0.10,10,\n0.15,20,taxi\n0.20,25,\n' >"$work/short.csv"

fail() {
    echo "FAIL: $*"
    exit 1
}
command -v script >/dev/null || { echo "PASS (skipped: no script(1) to make a terminal)"; exit 0; }

# The prefix made and its wineserver up, as for every test of the build.
"$wine_run" "$exe" --help >/dev/null || fail "the tool does not start"
bindir=$(cd "$(dirname "$exe")" && pwd)
export WINEPREFIX=${HAPTIWING_WINEPREFIX:-$(dirname "$bindir")/wineprefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;dinput8=n,b"
(cd "$work" && script -q -e -c "wine '$exe' fly --real-time --ini Haptiwing.ini short.csv" \
    terminal.txt </dev/null >/dev/null 2>&1) || fail "the flight failed: $(cat "$work/terminal.txt")"
screen=$(tr -d '\r' <"$work/terminal.txt")
for line in "0.0 s  parked" "on screen: Vyro_Haptiwing initialised" "Flew short.csv: 4 frames, 0.2 s" \
    "Files in out: trace.csv events.csv"; do
    grep -qF -- "$line" <<<"$screen" || fail "\"$line\" did not reach the terminal whole"
done
echo "PASS"
