#!/usr/bin/env bash
# Flies the same flights with the native haptiwing-sim and with the windows
# build's haptiwing-sim.exe under Wine, and requires the same results:
# trace.csv, events.csv, messages.txt and report.html byte for byte, and the
# plug-in's logs equal but for what names the machine they ran on (the
# computer name, the working directory, the host window's handle).
#
# usage: parity.sh NATIVE_EXE WINDOWS_BIN WINE_RUN SOURCE_DIR
# Exits 77 (skipped) when the windows build is not there.
set -u
native=$1
windows_bin=$2
wine_run=$3
source_dir=$4

if [ ! -f "$windows_bin/haptiwing-sim.exe" ]; then
    echo "no windows build in $windows_bin: build the windows preset first"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir/samples/Haptiwing.ini" "$work/Haptiwing.ini"
cp "$source_dir/samples/flights/touch-and-go.csv" "$work/touch-and-go.csv"

# The log without the machine's traces: line 2 is "<computer name>, ", the
# INI path names the working directory (the tool's private folder below the
# system's temporary one), the window handles are the system's.
normalised_log() {
    sed -e '2d' -E -e 's#[^ ]*haptiwing-sim-[0-9]+-[0-9]+#<work>#g' \
        -e 's/^(GetForegroundWindow|GetActiveWindow)\( \) : -?[0-9]+/\1( ) : <handle>/' "$1"
}

status=0
for flight in circuit touch-and-go; do
    args=(fly --ini ../../Haptiwing.ini --out out --quiet)
    [ "$flight" = circuit ] || args+=("../../$flight.csv")
    native_dir="$work/$flight/native"
    windows_dir="$work/$flight/windows"
    mkdir -p "$native_dir" "$windows_dir"
    if ! (cd "$native_dir" && "$native" "${args[@]}"); then
        echo "FAIL: $flight: the native haptiwing-sim failed"
        status=1
        continue
    fi
    if ! (cd "$windows_dir" && "$wine_run" "$windows_bin/haptiwing-sim.exe" "${args[@]}"); then
        echo "FAIL: $flight: haptiwing-sim.exe failed under Wine"
        status=1
        continue
    fi
    for file in trace.csv events.csv messages.txt report.html; do
        if cmp "$native_dir/out/$file" "$windows_dir/out/$file"; then
            echo "ok: $flight: $file identical ($(wc -c <"$native_dir/out/$file") bytes)"
        else
            echo "FAIL: $flight: $file differs"
            diff "$native_dir/out/$file" "$windows_dir/out/$file" | head -5
            status=1
        fi
    done
    if diff <(normalised_log "$native_dir/out/Haptiwing.log") \
            <(normalised_log "$windows_dir/out/Haptiwing.log"); then
        echo "ok: $flight: Haptiwing.log equal but for the machine"
    else
        echo "FAIL: $flight: Haptiwing.log differs"
        status=1
    fi
done
exit $status
