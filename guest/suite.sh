#!/usr/bin/env bash
# The third suite: the real DLL and tool of the windows build, flown in a Linux
# guest under QEMU through Wine's own DirectInput onto a kernel force-feedback
# device, on each bus backend (evdev, SDL), and the device's requests checked
# against the plug-in's calls (docs/guest.md).
#
#   guest/suite.sh [BUILD_DIR]     (default build/windows; it must be built)
#
# Exit status 0 when it passed or was skipped (it says why), 1 when it failed.
# HAPTIWING_GUEST=off skips it; HAPTIWING_GUEST_TIME_LIMIT bounds the boot (s).
set -euo pipefail
cd "$(dirname "$0")/.."
source=$(pwd)
build=$(cd "${1:-build/windows}" && pwd)
bin="$build/bin"
work="$source/build/guest"
started=$SECONDS

skip() {
    echo "guest suite: skipped: $*"
    exit 0
}
fail() {
    echo "guest suite: FAILED: $*" >&2
    exit 1
}

[ "${HAPTIWING_GUEST:-on}" != off ] || skip "HAPTIWING_GUEST=off"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || skip "building the guest image needs root (or sudo without a password)"
    as_root=(sudo -n)
fi
case $(uname -m) in
x86_64) ;;
*) skip "the guest is an x86-64 machine; this host is $(uname -m)" ;;
esac
scripts/setup.sh guest >/dev/null || fail "could not install the guest's packages"
command -v qemu-system-x86_64 >/dev/null || skip "qemu-system-x86_64 is not installed"
[ -f "$bin/haptiwing-sim.exe" ] && [ -f "$bin/Vyro_Haptiwing.dll" ] ||
    fail "$bin has no haptiwing-sim.exe and Vyro_Haptiwing.dll: build the windows preset first"

image=$("${as_root[@]}" guest/image/build-image.sh) || fail "the guest image could not be built"
echo "guest suite: image $image ($(cat "$image/ready"))"

rm -rf "$work"
payload="$work/payload"
mkdir -p "$payload"
gcc -static -O2 -Wall -Wextra -o "$payload/haptiwing-virtual-stick" guest/joystick/virtual_stick.c
i686-w64-mingw32-gcc -O2 -Wall -static -o "$payload/dinput_probe.exe" guest/probe/dinput_probe.c \
    -ldinput8 -ldxguid
cp guest/payload/run.sh guest/payload/fly.sh guest/payload/case.sh tools/haptiwing-sim-wine.sh \
    "$payload/"

# The flight's INI: the sample's, with a gain below full so that the device's
# own gain requests can be told from the plug-in's.
sed 's/^GlobalJoystickGain=.*/GlobalJoystickGain=8/' samples/Haptiwing.ini >"$payload/Haptiwing.ini"
# The good day's flight records (the bad days do not): the same INI with
# RecordFlights=1, so that its recording can be replayed here afterwards.
sed 's/^RecordFlights=.*/RecordFlights=1/' "$payload/Haptiwing.ini" >"$payload/recording.ini"
grep -q '^RecordFlights=1' "$payload/recording.ini" || fail "the sample INI has no RecordFlights line"
cp samples/flights/quick-circuit.csv "$payload/flight.csv"
# The bad days' flight: the circuit's first 10 s (comments and header, 100 frames).
head -n 104 samples/flights/quick-circuit.csv >"$payload/short.csv"

# The expected calls: the same flight, the same build, the simulated stick.
# (Paths relative to the checkout: the tool under Wine reads a leading / as an option.)
expected="$work/expected"
cmake/wine-run.sh "$bin/haptiwing-sim.exe" fly build/guest/payload/flight.csv \
    --ini build/guest/payload/recording.ini --out build/guest/expected --quiet ||
    fail "the flight with the simulated stick did not fly"

if cmake/wine-run.sh "$bin/haptiwing-sim.exe" fly --help | grep -q -- '--stick.*system'; then
    cp "$bin/haptiwing-sim.exe" "$bin/Vyro_Haptiwing.dll" "$bin/dinput8.dll" "$payload/"
    flying=yes
else
    echo "guest suite: this haptiwing-sim.exe has no --stick system: only the probe runs in the guest"
    flying=no
fi
echo "$flying" >"$payload/flying"

# The guests: each line of a plan is a Wine session (guest/payload/run.sh).
# The good days and the signals always fly; the other bad days need guests
# of their own beside it, booted side by side where the machine has the cores.
plans=(core)
cat >"$work/core.plan" <<'PLAN'
evdev evdev 16:3 flight sighup killed
sdl sdl 16:3 flight sigterm killed
PLAN
cat >"$work/memory.plan" <<'PLAN'
evdev-8-slots evdev 8:3 slots
sdl-8-slots sdl 8:3 slots
evdev-12-slots evdev 12:3 slots
sdl-12-slots sdl 12:3 slots
sdl-two-sticks sdl 16:3,16:3 two-sticks
PLAN
cat >"$work/stick.plan" <<'PLAN'
evdev-unplug evdev 16:3 unplug
sdl-unplug sdl 16:3 unplug
evdev-one-axis evdev 16:1 one-axis
sdl-one-axis sdl 16:1 one-axis
evdev-signals evdev 16:3 sigterm
sdl-signals sdl 16:3 sighup
PLAN
cores=$(nproc)
case ${HAPTIWING_GUEST_BAD_DAYS:-auto} in
all) plans+=(memory stick) ;;
auto) [ "$cores" -lt 6 ] || plans+=(memory stick) ;;
esac
[ ${#plans[@]} -gt 1 ] || echo "guest suite: the stick's memory, unplug, one-axis and two-stick" \
    "bad days and the signals' other backends skipped: they boot two more guests beside the" \
    "first, which needs 6 cores (this machine has $cores); HAPTIWING_GUEST_BAD_DAYS=all runs them"
vcpus=${HAPTIWING_GUEST_VCPUS:-$((cores / ${#plans[@]}))}
[ "$vcpus" -ge 2 ] || vcpus=2
[ "$vcpus" -le 4 ] || vcpus=4

results="$work/results"
mkdir -p "$results"

# replay BACKEND: the good day's recording, made by the plug-in on Wine's
# DirectInput, flown again with the simulated stick; its calls must be the
# recorded flight's.
replay() {
    local recordings=("$results/$1/flight/recordings/"*.csv)
    if [ ${#recordings[@]} -ne 1 ] || [ ! -f "${recordings[0]}" ]; then
        echo "$1: the flight left ${#recordings[@]} recordings, not one:"
        ls -l "$results/$1/flight/recordings" 2>&1 | sed 's/^/  /'
        return 1
    fi
    local replayed="build/guest/replay-$1"
    if ! cmake/wine-run.sh "$bin/haptiwing-sim.exe" fly "${recordings[0]#"$source/"}" \
        --ini build/guest/payload/recording.ini --out "$replayed" --quiet; then
        echo "$1: the recording did not replay"
        return 1
    fi
    python3 guest/checks/check_replay.py --backend "$1" --recorded "$results/$1/flight/events.csv" \
        --replayed "$replayed/events.csv"
}
boots=()
for plan in "${plans[@]}"; do
    cp -r "$payload" "$work/payload-$plan"
    cp "$work/$plan.plan" "$work/payload-$plan/plan"
    HAPTIWING_GUEST_VCPUS=$vcpus guest/boot.sh "$image" "$work/payload-$plan" "$work/boot-$plan" \
        "${HAPTIWING_GUEST_TIME_LIMIT:-600}" >"$work/boot-$plan.log" 2>&1 &
    boots+=($!)
done
status=0
for i in "${!plans[@]}"; do
    plan=${plans[$i]}
    if ! wait "${boots[$i]}"; then
        echo "guest suite: the $plan guest did not complete (console: $work/boot-$plan/serial.log):"
        sed 's/^/  /' "$work/boot-$plan.log"
        status=1
    fi
    sed "s/^/$plan: /" "$work/boot-$plan.log"
    while read -r name _; do
        [ -d "$work/boot-$plan/$name" ] && mv "$work/boot-$plan/$name" "$results/"
    done <"$work/$plan.plan"
done

: >"$work/departures-seen.csv"
for backend in evdev sdl; do
    out="$results/$backend"
    [ -f "$out/probe.log" ] || { echo "$backend: the probe did not run"; status=1; continue; }
    if [ "$(cat "$out/status" 2>/dev/null)" != 0 ]; then
        echo "$backend: the flight or the probe ended with status $(cat "$out/status" 2>/dev/null):"
        tail -5 "$out/fly.log" | sed 's/^/  /'
        status=1
    fi
    grep -q '^Start 0x00000000' "$out/probe.log" ||
        { echo "$backend: the probe played no force:"; sed 's/^/  /' "$out/probe.log"; status=1; }
    arguments=(--backend "$backend" --expected "$expected/events.csv" --kernel "$out/kernel.log"
        --probe "$out/probe.log" --departures guest/checks/departures.csv
        --seen "$work/departures-seen.csv")
    if [ "$flying" = yes ]; then
        [ -f "$out/flight/events.csv" ] ||
            { echo "$backend: the flight wrote no events.csv:"; tail -5 "$out/fly.log"; status=1; continue; }
        arguments+=(--real "$out/flight/events.csv")
    else
        arguments+=(--probe-only)
    fi
    python3 guest/checks/check_flight.py "${arguments[@]}" || status=1
    if [ "$flying" = yes ]; then
        replay "$backend" || status=1
    fi
done

# The bad days: every case of every session that ran.
if [ "$flying" = yes ]; then
    for plan in "${plans[@]}"; do
        while read -r name backend _ steps; do
            for step in $steps; do
                [ "$step" != flight ] || continue
                python3 guest/checks/check_bad_day.py --case "$step" --backend "$backend" \
                    --session "$results/$name" --departures guest/checks/departures.csv \
                    --seen "$work/departures-seen.csv" || status=1
            done
        done <"$work/$plan.plan"
    done
fi
echo "guest suite: $([ $status -eq 0 ] && echo passed || echo FAILED) in $((SECONDS - started)) s" \
    "(${plans[*]} guests, $vcpus vCPUs each); results in $results"
exit $status
