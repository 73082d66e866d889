#!/bin/sh
# Runs in the guest: one bad day of the tool, inside the Wine session that
# run.sh started for the backend (in BACKEND), with the sticks up (their processes in
# STICK_PIDS, their logs in STICK_LOGS, blank-separated, the first stick
# first). guest/checks/check_bad_day.py judges what it leaves in DIR.
#
#   case.sh CASE DIR
#
# CASE: sighup (the terminal the tool runs in is closed), sigterm (the tool's
# launcher is terminated), killed (the tool is killed outright, then the Wine
# session ends), slots (a short flight on a stick with too little effect
# memory), unplug (the stick goes mid-flight), one-axis, two-sticks (the whole
# flight, or a short one, on the stick or sticks as they are).
#
# DIR gets: first-line and last-line (where the case's requests start and end
# in each stick's log),
# marks (one name per mark the case wrote into the first stick's log, in
# order), flight/ (the tool's files), status, stdout.txt, stderr.txt (or
# terminal.log, the closed terminal's record), leftovers (processes, folders
# and files the tool left behind; empty when none).
case_name=$1
dir=$2
mkdir -p "$dir"
cd /payload || exit 1
# shellcheck disable=SC2086
set -- $STICK_PIDS
stick=$1
# shellcheck disable=SC2086
set -- $STICK_LOGS
log=$1
for each in "$@"; do
    echo "$(($(wc -l <"$each") + 1))"
done >"$dir/first-line"
: >"$dir/marks"
export WINEDLLOVERRIDES="mscoree,mshtml="
temp=/root/.wine/drive_c/users/root/Temp
# A killed tool leaves its private folder: only the ones this case makes count.
ls -d "$temp"/haptiwing-sim-* 2>/dev/null >"$dir/folders-before"

# alive PID: the process exists and is not a zombie waiting for its parent.
alive() {
    state=$(ps -o stat= -p "$1" 2>/dev/null)
    [ -n "$state" ] && [ "${state#Z}" = "$state" ]
}

# wait_gone PID SECONDS: 0 once PID has ended, 1 when it still runs then.
wait_gone() {
    tenths=0
    while alive "$1"; do
        [ $tenths -lt $(($2 * 10)) ] || return 1
        sleep 0.1
        tenths=$((tenths + 1))
    done
}

# mark NAME: a mark in the first stick's log, written before this returns.
mark() {
    before=$(grep -c ' mark$' "$log")
    kill -USR1 "$stick"
    until [ "$(grep -c ' mark$' "$log")" -gt "$before" ]; do
        sleep 0.02
    done
    echo "$1" >>"$dir/marks"
}

# count WORD: the lines of the case's part of the first stick's log with WORD.
count() {
    tail -n +"$(head -n1 "$dir/first-line")" "$log" | grep -c " $1 "
}

# until_count WORD N: waits until count WORD reaches N (up to 90 s); 1 if never.
until_count() {
    tenths=0
    until [ "$(count "$1")" -ge "$2" ]; do
        [ $tenths -lt 900 ] || return 1
        sleep 0.1
        tenths=$((tenths + 1))
    done
}

# flying: waits until the plug-in has started its forces (five plays) and
# frames are being flown (twenty changes of the effects after that: about two
# seconds of the flight), then one second more; 1 when that never comes.
flying() {
    until_count play 5 || return 1
    until_count upload $(($(count upload) + 20)) || return 1
    sleep 1
}

# leftovers: what outlives the tool (its processes, its console, its private
# folder, a half-written file).
leftovers() {
    ps -eo pid=,stat=,args= | awk '$2 !~ /^Z/ && /haptiwing-sim\.exe|conhost\.exe/'
    ls -d "$temp"/haptiwing-sim-* 2>/dev/null | grep -vxF -f "$dir/folders-before"
    find "$dir/flight" -name '*.partial' 2>/dev/null
}

flight_arguments="--stick system --ini Haptiwing.ini --out Z:$dir/flight"
launcher=/payload/haptiwing-sim-wine.sh
status=
case $case_name in
sighup)
    # A terminal of its own (script), with a keyboard that never types
    # and never closes; closing the terminal is killing script.
    mkfifo "$dir/keys"
    exec 7<>"$dir/keys"
    script -qfc "exec $launcher fly short.csv $flight_arguments" "$dir/terminal.log" \
        <"$dir/keys" >/dev/null 2>&1 &
    terminal=$!
    shell=
    tries=0
    while [ -z "$shell" ] && [ $tries -lt 100 ]; do
        sleep 0.1
        shell=$(ps -o pid= --ppid "$terminal" | tr -d ' ')
        tries=$((tries + 1))
    done
    [ -n "$shell" ] || echo "the terminal started no launcher" >>"$dir/problems"
    flying || echo "the flight never got going" >>"$dir/problems"
    mark signal
    kill -KILL "$terminal"
    wait "$terminal" 2>/dev/null
    wait_gone "$shell" 90 || echo "the launcher still runs 90 s after the hang-up" >>"$dir/problems"
    exec 7>&-
    ;;
sigterm)
    $launcher fly short.csv $flight_arguments >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
    shell=$!
    flying || echo "the flight never got going" >>"$dir/problems"
    mark signal
    kill -TERM "$shell"
    wait "$shell"
    status=$?
    ;;
killed)
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES;dinput8=n,b" wine haptiwing-sim.exe fly short.csv \
        $flight_arguments >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
    tool=$!
    flying || echo "the flight never got going" >>"$dir/problems"
    mark signal
    kill -KILL "$tool"
    wait "$tool"
    status=$?
    # Nothing else ends the session for three seconds: what plays goes on.
    sleep 3
    mark session-end
    wineserver -k
    wineserver -w
    sleep 1
    ;;
slots | two-sticks | one-axis)
    # The whole circuit where every effect must play: a one-axis stick's
    # Y effects, and SDL's slots (its backend takes one at an effect's first
    # Start, and only the whole circuit starts all of them).
    flight=short.csv
    [ "$case_name.$BACKEND" != slots.sdl ] && [ "$case_name" != one-axis ] || flight=flight.csv
    $launcher fly $flight $flight_arguments >"$dir/stdout.txt" 2>"$dir/stderr.txt"
    status=$?
    ;;
unplug)
    $launcher fly short.csv $flight_arguments >"$dir/stdout.txt" 2>"$dir/stderr.txt" &
    shell=$!
    flying || echo "the flight never got going" >>"$dir/problems"
    # The stick's own "end" line is the moment it went.
    kill -TERM "$stick"
    wait "$shell"
    status=$?
    ;;
*)
    echo "no case $case_name" >>"$dir/problems"
    ;;
esac
echo "$status" >"$dir/status"
[ "$case_name" = killed ] || leftovers >"$dir/leftovers"
for each in $STICK_LOGS; do
    wc -l <"$each"
done >"$dir/last-line"
