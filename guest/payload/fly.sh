#!/bin/sh
# Runs in the guest for one backend, with the virtual stick up (its process is
# $STICK_PID) and listed by DirectInput: the real tool flies the flight on the
# system's DirectInput, recording it (into RESULT_DIR/flight/recordings/), then
# a mark in the stick's log, then the probe reads the device's state.
#
#   fly.sh BACKEND RESULT_DIR
out=$2
cd /payload || exit 1
status=0
if [ "$(cat /payload/flying)" = yes ]; then
    WINEDLLOVERRIDES="mscoree,mshtml=;dinput8=n,b" wine haptiwing-sim.exe fly flight.csv \
        --stick system --ini recording.ini --out "Z:$out/flight" || status=$?
fi
kill -USR1 "$STICK_PID"
sleep 0.5
if ! WINEDLLOVERRIDES="mscoree,mshtml=;dinput8=b" wine dinput_probe.exe >"$out/probe.log" 2>&1; then
    [ "$status" -ne 0 ] || status=1
fi
exit $status
