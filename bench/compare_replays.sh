#!/usr/bin/env bash
# Replays every sample flight and the built-in circuit with every stick preset,
# with the sample INI and with the same INI polling the joystick's state
# (UseJoystickState=1), through the plug-in built at two revisions (or at one
# revision and the work tree), natively (Release) and under Wine (the i686
# DLL), and requires the same trace.csv, events.csv, messages.txt, report.html,
# tool output and Haptiwing.log byte for byte. The log is compared without the
# folder the plug-in ran in (the tool makes a new one for every run) and,
# under Wine, without the host window's handle (Wine gives a new one in every
# run).
#
# Both plug-ins fly under the same replay tool, the AFTER side's (--plugin),
# with the AFTER side's sample files: what is compared is the plug-in alone.
# With --whole each side flies under its own tool, so that a change of the
# tool is compared too (the sample files are still the AFTER side's).
#
# usage: bench/compare_replays.sh [--whole] BEFORE [AFTER]
#   BEFORE, AFTER: git revisions; AFTER left out means the work tree.
# Builds and replays land in build/replay-compare/.
# Exits 0 when every file is identical, 1 otherwise.
set -euo pipefail

root=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
whole=false
if [ "${1:-}" = --whole ]; then
    whole=true
    shift
fi
[ $# -ge 1 ] && [ $# -le 2 ] || {
    sed -n '/^# usage/,/^# Exits/p' "$0"
    exit 2
}
cache=$root/build/replay-compare
mkdir -p "$cache"
jobs=${JOBS:-4}

# The charting library the report embeds is installed, not committed: an
# exported revision that names one takes the work tree's when their lock
# files agree, else installs its own.
install_chart_library() {
    local web=$1/tools/haptiwing-sim/web
    [ -f "$web/package-lock.json" ] || return 0
    if cmp -s "$web/package-lock.json" "$root/tools/haptiwing-sim/web/package-lock.json" &&
        [ -d "$root/tools/haptiwing-sim/web/node_modules" ]; then
        cp -r "$root/tools/haptiwing-sim/web/node_modules" "$web/"
    else
        (cd "$web" && npm ci --no-audit --no-fund >/dev/null)
    fi
}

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
        install_chart_library "$dir"
        touch "$dir/.exported"
    fi
    echo "$dir"
}

# Builds `target` of a side natively (Release) and for Windows.
build_side() {
    local src=$1 out=$2 target=$3
    cmake -S "$src" -B "$out/native" -DCMAKE_BUILD_TYPE=Release -DHAPTIWING_TESTS=OFF >/dev/null
    cmake --build "$out/native" --target "$target" -j "$jobs" >/dev/null
    cmake -S "$src" -B "$out/windows" -DCMAKE_BUILD_TYPE=Release -DHAPTIWING_TESTS=OFF \
        --toolchain "$src/cmake/toolchain-mingw-i686.cmake" >/dev/null
    cmake --build "$out/windows" --target "$target" -j "$jobs" >/dev/null
}

before=$(git -C "$root" rev-parse --short=12 "$1^{commit}")
after=worktree
[ $# -eq 2 ] && after=$(git -C "$root" rev-parse --short=12 "$2^{commit}")
after_src=$(source_of "$after")
tool=$cache/build-$after

if $whole; then
    echo "$before: building the plug-in and the replay tool"
    build_side "$(source_of "$before")" "$cache/build-$before" haptiwing-sim
else
    echo "$before: building the plug-in"
    build_side "$(source_of "$before")" "$cache/build-$before" Vyro_Haptiwing
fi
echo "$after: building the plug-in and the replay tool"
build_side "$after_src" "$tool" haptiwing-sim

# The simulated stick presets, as the tool lists them (not the pilot's own).
mapfile -t sticks < <("$tool/native/bin/haptiwing-sim" fly --help |
    awk '/^Simulated joysticks/ { on = 1; next } on && /^[^ ]/ { on = 0 } on && NF { print $1 }')
echo "sticks: ${sticks[*]}"

run=$cache/run
rm -rf "$run"
mkdir -p "$run"
cp "$after_src/samples/Haptiwing.ini" "$run/sample.ini"
sed 's/^UseJoystickState=.*/UseJoystickState=1/' "$after_src/samples/Haptiwing.ini" \
    >"$run/polled.ini"
grep -q '^UseJoystickState=1' "$run/polled.ini"
flights=(circuit)
for csv in "$after_src"/samples/flights/*.csv; do
    cp "$csv" "$run/"
    flights+=("$(basename "$csv" .csv)")
done

# Replays everything through one side's plug-in into results/<side>.
replay_side() {
    local side=$1
    local results=$cache/results/$side
    rm -rf "$results"
    local count=0
    local side_tool=$tool
    $whole && side_tool=$cache/build-$side
    for platform in native windows; do
        local exe plugin
        if [ "$platform" = native ]; then
            exe=("$side_tool/native/bin/haptiwing-sim")
            plugin=$cache/build-$side/native/bin/libVyro_Haptiwing.so
        else
            exe=("$after_src/cmake/wine-run.sh" "$side_tool/windows/bin/haptiwing-sim.exe")
            # A Windows path: Wine's Z: drive is the root.
            plugin="Z:$(printf '%s' "$cache/build-$side/windows/bin/Vyro_Haptiwing.dll" | tr / '\\')"
        fi
        for ini in sample polled; do
            for flight in "${flights[@]}"; do
                for stick in "${sticks[@]}"; do
                    local args=(fly --ini "../$ini.ini" --stick "$stick" --plugin "$plugin"
                        --out out --quiet)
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
    echo "$side: $count replays"
}

replay_side "$before"
replay_side "$after"
if cmp -s "$cache/build-$before/windows/bin/Vyro_Haptiwing.dll" \
    "$cache/build-$after/windows/bin/Vyro_Haptiwing.dll"; then
    echo "(the two DLLs are the same bytes)"
fi

normalised_log() {
    sed -E -e 's|^.*/Modules/Pc/Haptiwing\.ini|<work>/Modules/Pc/Haptiwing.ini|' \
        -e 's/^(GetForegroundWindow|GetActiveWindow)\( \) : -?[0-9]+/\1( ) : <handle>/' "$1"
}

before_results=$cache/results/$before
after_results=$cache/results/$after
same=0
different=0
while IFS= read -r file; do
    a=$before_results/$file
    b=$after_results/$file
    if [ ! -f "$b" ]; then
        echo "missing: $after/$file"
        different=$((different + 1))
    elif case $file in */Haptiwing.log) true ;; *) false ;; esac; then
        if cmp -s <(normalised_log "$a") <(normalised_log "$b"); then
            same=$((same + 1))
        else
            echo "differs: $file"
            diff <(normalised_log "$a") <(normalised_log "$b") | head -5
            different=$((different + 1))
        fi
    elif cmp -s "$a" "$b"; then
        same=$((same + 1))
    else
        echo "differs: $file"
        different=$((different + 1))
    fi
done < <(cd "$before_results" && find . -type f | sed 's|^\./||' | sort)
extra=$(cd "$after_results" && find . -type f | wc -l)
total=$((same + different))
if [ "$different" -eq 0 ] && [ "$extra" -eq "$total" ]; then
    echo "identical: $same files ($before against $after)"
else
    echo "DIFFERENT: $different of $total files differ, $after has $extra ($before against $after)"
    exit 1
fi
