#!/usr/bin/env bash
# Replays every sample flight and the built-in circuit with every stick preset,
# with the sample INI and with the same INI polling the joystick's state
# (UseJoystickState=1), through the plug-in built at two revisions (or at one
# revision and the work tree), natively (Release) and under Wine (the i686
# DLL), and requires byte-identical trace.csv, events.csv, messages.txt,
# report.html, the tool's own output and Haptiwing.log (under Wine, but for
# the host window's handle, which Wine assigns anew in every run).
#
# usage: bench/compare_replays.sh BEFORE [AFTER]
#   BEFORE, AFTER: git revisions; AFTER left out means the work tree.
# Builds land in build/replay-compare/ (a revision's replays are kept there and
# reused); every replay runs in one fixed folder, so that the logs, which name
# the working directory, can be compared byte for byte.
# Exits 0 when every file is identical, 1 otherwise.
set -euo pipefail

root=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
[ $# -ge 1 ] && [ $# -le 2 ] || {
    sed -n '/^# usage/,/^# Exits/p' "$0"
    exit 2
}
cache=$root/build/replay-compare
mkdir -p "$cache"
jobs=${JOBS:-4}

# Prints the source folder of a side: a revision is exported once.
source_of() {
    local side=$1
    if [ "$side" = worktree ]; then
        echo "$root"
        return
    fi
    local dir=$cache/src-$side
    if [ ! -f "$dir/.exported" ]; then
        rm -rf "$dir"
        mkdir -p "$dir"
        git -C "$root" archive "$side" | tar -x -C "$dir"
        touch "$dir/.exported"
    fi
    echo "$dir"
}

build_side() {
    local src=$1 out=$2
    cmake -S "$src" -B "$out/native" -DCMAKE_BUILD_TYPE=Release -DHAPTIWING_TESTS=OFF >/dev/null
    cmake --build "$out/native" --target haptiwing-sim -j "$jobs" >/dev/null
    cmake -S "$src" -B "$out/windows" -DCMAKE_BUILD_TYPE=Release -DHAPTIWING_TESTS=OFF \
        --toolchain "$src/cmake/toolchain-mingw-i686.cmake" >/dev/null
    cmake --build "$out/windows" --target haptiwing-sim -j "$jobs" >/dev/null
}

# The stick presets, as the tool lists them.
sticks_of() {
    "$1" fly --help | sed -n '/^Simulated joysticks/,/^$/p' | awk 'NR > 1 && NF { print $1 }'
}

# Replays everything with one side's builds into results/<key>.
replay_side() {
    local key=$1 src=$2 out=$3
    local results=$cache/results/$key
    if [ "$key" != worktree ] && [ -f "$results/.complete" ]; then
        echo "$key: replays kept from an earlier run"
        return
    fi
    rm -rf "$results"
    local run=$cache/run
    rm -rf "$run"
    mkdir -p "$run"
    # The inputs are the before side's, so that both sides fly the same.
    cp "$inputs/Haptiwing.ini" "$run/sample.ini"
    sed 's/^UseJoystickState=.*/UseJoystickState=1/' "$inputs/Haptiwing.ini" >"$run/polled.ini"
    grep -q '^UseJoystickState=1' "$run/polled.ini"
    local flights=(circuit)
    for csv in "$inputs"/flights/*.csv; do
        cp "$csv" "$run/"
        flights+=("$(basename "$csv" .csv)")
    done
    local count=0
    for platform in native windows; do
        local exe=("$out/native/bin/haptiwing-sim")
        [ "$platform" = windows ] &&
            exe=("$src/cmake/wine-run.sh" "$out/windows/bin/haptiwing-sim.exe")
        for ini in sample polled; do
            for flight in "${flights[@]}"; do
                for stick in "${sticks[@]}"; do
                    local args=(fly --ini "../$ini.ini" --stick "$stick" --out out --quiet)
                    [ "$flight" = circuit ] || args+=("../$flight.csv")
                    rm -rf "$run/work"
                    mkdir -p "$run/work"
                    (cd "$run/work" && "${exe[@]}" "${args[@]}" >stdout.txt 2>&1) || true
                    local dest=$results/$platform/$ini/$flight/$stick
                    mkdir -p "$dest"
                    mv "$run/work/stdout.txt" "$dest/"
                    for file in trace.csv events.csv messages.txt report.html Haptiwing.log; do
                        if [ -f "$run/work/out/$file" ]; then
                            mv "$run/work/out/$file" "$dest/"
                        fi
                    done
                    count=$((count + 1))
                done
            done
        done
    done
    touch "$results/.complete"
    echo "$key: $count replays"
}

before=$(git -C "$root" rev-parse --short=12 "$1^{commit}")
after=worktree
[ $# -eq 2 ] && after=$(git -C "$root" rev-parse --short=12 "$2^{commit}")

before_src=$(source_of "$before")
inputs=$before_src/samples
for side in "$before" "$after"; do
    echo "$side: building (native Release and windows)"
    build_side "$(source_of "$side")" "$cache/build-$side"
done
mapfile -t sticks < <(sticks_of "$cache/build-$before/native/bin/haptiwing-sim")
echo "sticks: ${sticks[*]}"
for side in "$before" "$after"; do
    replay_side "$side" "$(source_of "$side")" "$cache/build-$side"
done

# Wine gives the host window another handle from run to run: in the windows
# logs the two lines that name it are compared without the number.
without_handles() {
    sed -E 's/^(GetForegroundWindow|GetActiveWindow)\( \) : -?[0-9]+/\1( ) : <handle>/' "$1"
}

same=0
different=0
while IFS= read -r file; do
    a=$cache/results/$before/$file
    b=$cache/results/$after/$file
    if [ ! -f "$b" ]; then
        echo "missing: $after/$file"
        different=$((different + 1))
    elif case $file in windows/*/Haptiwing.log) true ;; *) false ;; esac; then
        if cmp -s <(without_handles "$a") <(without_handles "$b"); then
            same=$((same + 1))
        else
            echo "differs: $file"
            diff <(without_handles "$a") <(without_handles "$b") | head -5
            different=$((different + 1))
        fi
    elif cmp -s "$a" "$b"; then
        same=$((same + 1))
    else
        echo "differs: $file"
        different=$((different + 1))
    fi
done < <(cd "$cache/results/$before" && find . -type f ! -name .complete | sed 's|^\./||' | sort)
extra=$(cd "$cache/results/$after" && find . -type f ! -name .complete | wc -l)
total=$((same + different))
if [ "$different" -eq 0 ] && [ "$extra" -eq "$total" ]; then
    echo "identical: $same files ($before against $after)"
else
    echo "DIFFERENT: $different of $total files differ, $after has $extra ($before against $after)"
    exit 1
fi
