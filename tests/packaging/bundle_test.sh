#!/usr/bin/env bash
# The release bundle as a pilot gets it: unpacks the zip (and checks that the
# tarball holds the same files), checks what is where (the DLL and the INI at
# the top, the simulated dinput8.dll only in tools/), that every text file has
# CR LF line ends, and runs the bundled tools\haptiwing-sim.exe under Wine as
# the guide and the INI's comment say, from the bundle's folder.
# usage: bundle_test.sh WINDOWS_BIN SOURCE_DIR WINE_RUN
set -u
bin=$1
source_dir=$2
wine_run=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

"$source_dir/packaging/make_bundle.sh" "$bin" "$source_dir" "$work/dist" || {
    echo "FAIL: the bundle could not be made"
    exit 1
}
mkdir "$work/unzipped" "$work/untarred"
unzip -q "$work/dist/Haptiwing.zip" -d "$work/unzipped" || fail "the zip does not unpack"
tar -C "$work/untarred" -xzf "$work/dist/Haptiwing.tar.gz" || fail "the tarball does not unpack"
diff -r "$work/unzipped" "$work/untarred" >/dev/null || fail "the zip and the tarball differ"
cd "$work/unzipped/Haptiwing" || exit 1

expected=$(
    printf '%s\n' INSTALL.txt Haptiwing.ini Vyro_Haptiwing.dll tools/dinput8.dll \
        tools/haptiwing-sim.exe tools/flight-format.txt tools/haptiwing-sim-wine.sh
    (cd "$source_dir/samples" && ls flights/*.csv | sed 's|^|tools/|')
)
actual=$(find . -type f | sed 's|^\./||')
[ "$(sort <<<"$expected")" = "$(sort <<<"$actual")" ] ||
    fail "the layout differs: $(diff <(sort <<<"$expected") <(sort <<<"$actual") | tr '\n' ' ')"

for text in INSTALL.txt Haptiwing.ini tools/flight-format.txt tools/flights/*.csv; do
    # Every line ends in CR LF, the last one too.
    if grep -q $'[^\r]$\|^$' "$text" || [ "$(tail -c 2 "$text" | od -An -tx1 | tr -d ' ')" != 0d0a ]; then
        fail "$text does not have CR LF line ends throughout"
    fi
done
[ "$(tr -d '\r' <tools/flight-format.txt)" = "$(cat "$source_dir/docs/flight-format.md")" ] ||
    fail "tools/flight-format.txt is not docs/flight-format.md"
grep -lF 'docs/flight-format.md' tools/flights/*.csv && fail "a flight names docs/flight-format.md"
grep -qF 'Format: tools\flight-format.txt' tools/flights/touch-and-go.csv ||
    fail "touch-and-go.csv does not name tools\flight-format.txt"
# The Linux launcher runs as a program: executable, and LF line ends for its shell.
[ -x tools/haptiwing-sim-wine.sh ] || fail "tools/haptiwing-sim-wine.sh is not executable"
! grep -q $'\r' tools/haptiwing-sim-wine.sh || fail "tools/haptiwing-sim-wine.sh has CR line ends"
for said in 'tools\haptiwing-sim.exe check-ini Haptiwing.ini' 'five or six of its six keys' \
    'also when those defaults are written out' 'Never copy tools\dinput8.dll' \
    'restart the simulator' 'Plane [<name>] not found in HAPTIWING.INI' 'Uninstalling' \
    'fly --stick system' 'flight-format.txt' 'tools/haptiwing-sim-wine.sh' 'RecordFlights=1' \
    'tools\haptiwing-sim.exe recordings'; do
    grep -qF "$said" INSTALL.txt || fail "INSTALL.txt does not say: $said"
done

# The commands the INI's comment gives are typed as in this folder.
commands=$(grep -o 'tools\\haptiwing-sim\.exe [a-z-]*' Haptiwing.ini | sort -u)
[ "$(wc -l <<<"$commands")" -eq 2 ] || fail "the INI's comment does not give its two commands: $commands"

export HAPTIWING_WINEPREFIX="$bin/../wineprefix"
# Each run: what is typed in the bundle's folder, the status it ends with,
# and a line its output must hold (grep -E).
runs=(
    "tools/haptiwing-sim.exe|0|^Usage: haptiwing-sim"
    "tools/haptiwing-sim.exe check-ini Haptiwing.ini|0|^no warnings"
    "tools/haptiwing-sim.exe check-ini Haptiwing.ini|0|^\[Piper PA-28R Arrow\] found"
    "tools/haptiwing-sim.exe check-ini Haptiwing.ini|0|^encoding: plain text"
    "tools/haptiwing-sim.exe fly --help|0|FLIGHT .*see tools.flight-format\.txt"
    "tools/haptiwing-sim.exe fly --help|0|--ini .*\(default: Haptiwing\.ini\)"
    "tools/haptiwing-sim.exe fly --help|0|--plugin .*\(default: Vyro_Haptiwing\.dll\)"
    "tools/haptiwing-sim.exe fly --out out --quiet tools/flights/touch-and-go.csv|0|^$"
)
for run in "${runs[@]}"; do
    IFS='|' read -r typed code line <<<"$run"
    # shellcheck disable=SC2086
    output=$("$wine_run" $typed 2>&1)
    got=$?
    output=$(tr -d '\r' <<<"$output")
    [ "$got" -eq "$code" ] || fail "$typed ended with status $got, not $code: $output"
    grep -qE -- "$line" <<<"$output" || fail "$typed does not print \"$line\": $output"
done

# Every default fly --help names is a file of the bundle, as typed here.
help=$("$wine_run" tools/haptiwing-sim.exe fly --help | tr -d '\r')
while read -r default; do
    case $default in out | two-axis | "Piper PA-28R Arrow") continue ;; esac
    [ -f "${default//\\//}" ] || fail "fly --help names the default \"$default\", which is not here"
done < <(grep -o '(default: [^)]*)' <<<"$help" | sed 's/^(default: //; s/)$//')
grep -qF 'samples' <<<"$help" && fail "fly --help names samples/, which the bundle has not"

# Without --ini and --plugin the tool takes the INI and the plug-in at the top.
grep -q 'Simulated Force Stick' out/Haptiwing.log || fail "the flight did not use the simulated stick"
rm -rf out

[ "$status" -eq 0 ] && echo "PASS"
exit $status
