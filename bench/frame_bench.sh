#!/usr/bin/env bash
# The cost of a frame (docs/performance.md):
# - the i686 DLL under Wine: the drifting and the steady cruise timed against
#   the floor of their ten host calls, and one frame's instructions counted by
#   single-stepping;
# - natively (x86-64 Release): the same timing, then the plug-in's own
#   instructions per frame from callgrind, heap allocations per frame from
#   memcheck and system calls per frame from strace, each as the difference
#   between N and 2N frames (which cancels the start-up).
#
# usage: bench/frame_bench.sh [N] [--record]   (N defaults to 2000 frames;
#        --record: the same with the plug-in recording the flight)
# Builds the windows and bench presets' frame_bench first.
set -euo pipefail
cd "$(dirname "$0")/.."

frames=2000
record=()
for arg in "$@"; do
    case $arg in
    --record) record=(--record) ;;
    *) frames=$arg ;;
    esac
done
jobs=${JOBS:-4}

cmake --preset windows >/dev/null
cmake --build --preset windows --target frame_bench -j "$jobs" >/dev/null
cmake --preset bench >/dev/null
cmake --build --preset bench --target frame_bench -j "$jobs" >/dev/null

native=$PWD/build/bench/bin/frame_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== i686 DLL under Wine (MinGW-w64, Release)"
cmake/wine-run.sh build/windows/bin/frame_bench.exe --profile "${record[@]}" >"$work/wine.txt"
grep -v '^@' "$work/wine.txt"

# The shipped DLL carries no symbols: the same link without -s names the
# functions, and must hold the very same code.
# (The linker picks the image base from the file's name: it is given.)
dll=$PWD/build/windows/bin/Vyro_Haptiwing.dll
symbols=$work/symbols.dll
base=$(i686-w64-mingw32-objdump -p "$dll" | awk '$1 == "ImageBase" { print $2 }')
link=$(grep -e ' -shared ' build/windows/src/CMakeFiles/Vyro_Haptiwing.dir/link.txt |
    sed -e 's/ -s / /' -e "s| -o [^ ]*| -o $symbols -Wl,--image-base,0x$base|" \
        -e 's/ -Wl,--out-implib,[^ ]*//')
(cd build/windows/src && eval "$link")
text() { i686-w64-mingw32-objcopy -O binary --only-section=.text "$1" "$2"; }
text "$dll" "$work/shipped.text"
text "$symbols" "$work/symbols.text"
if cmp -s "$work/shipped.text" "$work/symbols.text"; then
    i686-w64-mingw32-nm -C --defined-only "$symbols" | while read -r address type name; do
        case $type in t | T) echo "$((16#$address - 16#$base)) $name" ;; esac
    done | sort -n >"$work/functions"
    grep '^@' "$work/wine.txt" | while read -r _ offset count; do
        echo "$((16#$offset)) $count"
    done | sort -n >"$work/offsets"
    echo
    echo "single-stepped, drifting cruise: the i686 DLL's instructions in one frame, by function"
    awk 'NR == FNR { start[++n] = $1; $1 = ""; name[n] = substr($0, 2); next }
        { while (i < n && start[i + 1] <= $1) i++; count[name[i]] += $2; total += $2 }
        END { for (f in count) printf "%8d  %s\n", count[f], f
              printf "%8d  own instructions in one frame\n", total }' \
        "$work/functions" "$work/offsets" | sort -rn
else
    echo "(the DLL relinked with symbols holds other code: no breakdown by function)"
fi
echo
echo "== native (x86-64, Release)"
"$native" "${record[@]}"

# "count<TAB>function" for every function of the plug-in in a callgrind output.
plugin_functions() {
    callgrind_annotate --inclusive=no --threshold=100 "$1" |
        sed -nE 's/^ *([0-9,]+) +\([ 0-9.%]+\) +[^:]*:(.*) \[[^]]*Vyro_Haptiwing[^]]*\]$/\1\t\2/p' |
        awk -F '\t' -v OFS='\t' '{ gsub(",", "", $1); print }'
}

callgrind_at() {
    local count=$1 name=$2
    shift 2
    (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$work/$name" \
        "$native" --fly "$count" "$@" "${record[@]}" >/dev/null 2>&1)
    plugin_functions "$work/$name" >"$work/$name.functions"
}

# The per-frame difference of each function between N and 2N frames.
per_frame() {
    awk -F '\t' -v n="$frames" '
        FNR == NR { at1[$2] = $1; next }
        { d = $1 - at1[$2]; if (d != 0) { printf "%8.1f  %s\n", d / n, $2; total += d } }
        END { printf "%8.1f  own instructions per frame\n", total / n }' "$1" "$2" | sort -rn
}

for workload in drifting steady; do
    flag=()
    [ "$workload" = steady ] && flag=(--steady)
    callgrind_at "$frames" "$workload.1" "${flag[@]}"
    callgrind_at $((2 * frames)) "$workload.2" "${flag[@]}"
    echo
    echo "callgrind, $workload cruise: the plug-in's instructions per frame, by function"
    per_frame "$work/$workload.1.functions" "$work/$workload.2.functions"
done

allocations_at() {
    (cd "$work" && valgrind --tool=memcheck "$native" --fly "$1" "${record[@]}" 2>&1) |
        sed -nE 's/.*total heap usage: ([0-9,]+) allocs.*/\1/p' | tr -d ,
}
system_calls_at() {
    (cd "$work" && strace -f -c -o "$work/strace.$1" "$native" --fly "$1" "${record[@]}" >/dev/null)
    # The total line: percentage, seconds, microseconds per call, calls[, errors], "total".
    awk '$NF == "total" { print $4 }' "$work/strace.$1"
}

a1=$(allocations_at "$frames")
a2=$(allocations_at $((2 * frames)))
s1=$(system_calls_at "$frames")
s2=$(system_calls_at $((2 * frames)))
echo
echo "drifting cruise, $frames and $((2 * frames)) frames:"
echo "  heap allocations: $a1 and $a2, $(((a2 - a1) / frames)) per frame ($((a2 - a1)) more)"
echo "  system calls:     $s1 and $s2, $(((s2 - s1) / frames)) per frame ($((s2 - s1)) more," \
    "$(((s2 - s1) * 1000 / frames)) per 1000 frames)"
