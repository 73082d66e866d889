#!/bin/sh
# Runs inside the guest, started by its PID 1 from the payload disk. For each
# bus backend named in /payload/backends: starts the virtual stick, makes it a
# joystick in udev's database, sets the backend in the Wine prefix's
# system.reg (the bus reads it when the session starts), runs
# /payload/fly.sh BACKEND RESULT_DIR (with the stick's process in STICK_PID),
# and ends the Wine session. Then writes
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

for backend in $(cat "$payload/backends"); do
    out="$results/$backend"
    mkdir -p "$out"
    set_backend "$backend"
    "$payload/haptiwing-virtual-stick" --effects 16 --log "$out/kernel.log" &
    stick=$!
    tries=0
    until grep -q ' ready ' "$out/kernel.log" 2>/dev/null || [ $tries -ge 50 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    devnum=$(sed -n 's/.* devnum=\([0-9:]*\).*/\1/p' "$out/kernel.log")
    if [ -z "$devnum" ]; then
        say "$backend: the virtual stick did not start"
        kill "$stick" 2>/dev/null
        continue
    fi
    mark_joystick "$devnum"
    # One Wine session for the backend's programs: the bus starts once.
    wineserver -p
    started=$(date +%s)
    say "$backend: flying"
    STICK_PID=$stick "$payload/fly.sh" "$backend" "$out" >"$out/fly.log" 2>&1
    echo $? >"$out/status"
    say "$backend: ended with status $(cat "$out/status") after $(($(date +%s) - started)) s"
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    kill "$stick"
    wait "$stick"
    rm -f "/run/udev/data/c13:${devnum#*:}"
done

dmesg >"$results/dmesg.log" 2>&1
tar -cf /dev/vdc -C "$results" .
sync
