#!/bin/sh
# Runs inside the guest, started by its PID 1 from the payload disk. Each line
# of /payload/plan is one Wine session:
#
#   NAME BACKEND STICKS STEP...
#
# STICKS is a comma-separated list of EFFECTS:AXES, one virtual stick each
# (the first named as always, the others "Haptiwing virtual stick 2"...). For
# the session: starts the sticks (logs in /results/NAME/kernel.log, then
# kernel-2.log...), makes them joysticks in udev's database, sets the backend
# in the Wine prefix's system.reg (the bus reads it when the session starts),
# starts the session, runs each STEP in it (flight: /payload/fly.sh BACKEND
# RESULT_DIR, with the stick's process in STICK_PID; any other:
# /payload/case.sh STEP RESULT_DIR/STEP), and ends the session. Then writes
# /results as a tar onto the third disk.
set -u
payload=/payload
results=/results
mkdir -p "$results"
export WINEPREFIX=/root/.wine WINEARCH=win32 HOME=/root
export WINEDEBUG=${WINEDEBUG:--all}

say() { echo "guest: $*"; echo "$*" >>"$results/run.log"; }

# Without udevd nothing loads the evdev module.
modprobe uinput
modprobe evdev

# set_backend evdev|sdl: "Enable SDL" 1 gives the SDL backend, 0 udev/evdev.
set_backend() {
    case $1 in
    sdl) value=00000001 ;;
    *) value=00000000 ;;
    esac
    sed -i "s/^\"Enable SDL\"=dword:.*/\"Enable SDL\"=dword:$value/" "$WINEPREFIX/system.reg"
    grep -q "\"Enable SDL\"=dword:$value" "$WINEPREFIX/system.reg" ||
        say "$1: the prefix has no \"Enable SDL\" value"
}

# mark_joystick DEVNUM: what udevd would record for a joystick (the udev
# backend keeps only devices with these properties).
mark_joystick() {
    minor=${1#*:}
    mkdir -p /run/udev/data
    printf 'E:ID_INPUT=1\nE:ID_INPUT_JOYSTICK=1\n' >"/run/udev/data/c13:$minor"
}

# start_sticks OUT STICKS: the sticks, their logs, their udev records; sets
# STICK_PIDS, STICK_LOGS and devnums; 1 when one did not start.
start_sticks() {
    STICK_PIDS= STICK_LOGS= devnums= number=1
    for spec in $(echo "$2" | tr ',' ' '); do
        stick_name="Haptiwing virtual stick"
        suffix=
        [ $number -eq 1 ] || { stick_name="$stick_name $number"; suffix=-$number; }
        stick_log="$1/kernel$suffix.log"
        "$payload/haptiwing-virtual-stick" --effects "${spec%%:*}" --axes "${spec#*:}" \
            --name "$stick_name" --log "$stick_log" </dev/null &
        STICK_PIDS="$STICK_PIDS $!"
        STICK_LOGS="$STICK_LOGS $stick_log"
        tries=0
        until grep -q ' ready ' "$stick_log" 2>/dev/null || [ $tries -ge 50 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        devnum=$(sed -n 's/.* devnum=\([0-9:]*\).*/\1/p' "$stick_log")
        [ -n "$devnum" ] || return 1
        mark_joystick "$devnum"
        devnums="$devnums $devnum"
        number=$((number + 1))
    done
    export STICK_PIDS STICK_LOGS
}

stop_sticks() {
    for pid in $STICK_PIDS; do
        kill "$pid" 2>/dev/null
        wait "$pid"
    done
    for devnum in $devnums; do
        rm -f "/run/udev/data/c13:${devnum#*:}"
    done
}

while read -r name backend sticks steps; do
    out="$results/$name"
    mkdir -p "$out"
    set_backend "$backend"
    if ! start_sticks "$out" "$sticks"; then
        say "$name: a virtual stick did not start"
        stop_sticks
        continue
    fi
    # One Wine session for the steps: the bus starts once.
    wineserver -p </dev/null
    # The bus adds the sticks a moment after the session starts; under
    # emulation that can outlast the tool's own wait, so the steps start once
    # DirectInput lists one.
    WINEDLLOVERRIDES="mscoree,mshtml=;dinput8=b" wine "$payload/dinput_probe.exe" --wait \
        </dev/null >"$out/wait.log" 2>&1 || say "$name: no stick listed within a minute"
    for step in $steps; do
        started=$(date +%s)
        if [ "$step" = flight ]; then
            say "$name: flying"
            first_stick=${STICK_PIDS# }
            STICK_PID=${first_stick%% *} "$payload/fly.sh" "$backend" "$out" \
                </dev/null >"$out/fly.log" 2>&1
            echo $? >"$out/status"
            say "$name: ended with status $(cat "$out/status") after $(($(date +%s) - started)) s"
        else
            BACKEND=$backend "$payload/case.sh" "$step" "$out/$step" </dev/null \
                >"$out/$step.log" 2>&1
            say "$name: $step took $(($(date +%s) - started)) s"
        fi
    done
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    stop_sticks
done <"$payload/plan"

dmesg >"$results/dmesg.log" 2>&1
tar -cf /dev/vdc -C "$results" .
sync
