#!/bin/sh
# haptiwing-sim.exe under Wine, for Linux pilots: the same arguments as the
# tool, for instance
#
#   tools/haptiwing-sim-wine.sh fly --stick system --plugin Vyro_Haptiwing.dll \
#       --ini Haptiwing.ini tools/flights/quick-circuit.csv
#
# Wine turns a Ctrl+C into the console event the tool handles (it stops the
# flight, the plug-in releases the stick, the files of the frames flown are
# written), but a closed terminal (SIGHUP) or a SIGTERM ends a Windows program
# on the spot: its effects stay on the stick until the Wine session ends, and
# its files are left half made. So the tool runs here in a session of its own,
# which the terminal's hang-up does not reach, and each hang-up, termination or
# Ctrl+C that reaches this script becomes a Ctrl+C for the tool. The script
# ends when the tool has, with its exit status.
#
# The tool uses its own dinput8.dll (beside it), which records every call and
# hands it on to Wine's: WINEDLLOVERRIDES gets dinput8=n,b in front of what it
# already holds. HAPTIWING_SIM_EXE names another haptiwing-sim.exe.
set -u
here=$(cd "$(dirname "$0")" && pwd)
exe=${HAPTIWING_SIM_EXE:-$here/haptiwing-sim.exe}
wine=${WINE:-wine}
export WINEDLLOVERRIDES="dinput8=n,b${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"

if [ ! -f "$exe" ]; then
    echo "haptiwing-sim-wine: no $exe" >&2
    exit 2
fi
command -v "$wine" >/dev/null 2>&1 || {
    echo "haptiwing-sim-wine: Wine ($wine) is not installed" >&2
    exit 2
}
command -v setsid >/dev/null 2>&1 || {
    echo "haptiwing-sim-wine: setsid (util-linux) is not installed" >&2
    exit 2
}

tool=
stop_asked=
stop_the_tool() {
    stop_asked=yes
    [ -n "$tool" ] && kill -INT "$tool" 2>/dev/null
}
trap stop_the_tool HUP INT TERM

# A background child of this script is no process-group leader, so setsid
# makes the new session in place: $! is the tool's own process.
setsid "$wine" "$exe" "$@" &
tool=$!
# A signal that came before the tool had a number is passed on now.
[ -z "$stop_asked" ] || kill -INT "$tool" 2>/dev/null
# wait returns early when a trapped signal arrives: wait again until the tool
# has ended, for its status.
while :; do
    wait "$tool"
    status=$?
    kill -0 "$tool" 2>/dev/null || break
done
exit $status
