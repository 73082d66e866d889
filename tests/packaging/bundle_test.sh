#!/usr/bin/env bash
# The release bundle as a pilot gets it: unpacks the archive, checks what is
# where (the DLL and the INI at the top, the simulated dinput8.dll only in
# tools/), that every text file has CR LF line ends, and runs the bundled
# tools\haptiwing-sim.exe under Wine as the guide says: check-ini on the
# bundled INI, and a flight with the bundled plug-in.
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
mkdir "$work/unpacked"
tar -C "$work/unpacked" -xzf "$work/dist/Haptiwing.tar.gz" || fail "the archive does not unpack"
cd "$work/unpacked/Haptiwing" || exit 1

expected=$(
    printf '%s\n' INSTALL.txt Haptiwing.ini Vyro_Haptiwing.dll tools/dinput8.dll \
        tools/haptiwing-sim.exe
    (cd "$source_dir/samples" && ls flights/*.csv | sed 's|^|tools/|')
)
actual=$(find . -type f | sed 's|^\./||')
[ "$(sort <<<"$expected")" = "$(sort <<<"$actual")" ] ||
    fail "the layout differs: $(diff <(sort <<<"$expected") <(sort <<<"$actual") | tr '\n' ' ')"

for text in INSTALL.txt Haptiwing.ini tools/flights/*.csv; do
    # Every line ends in CR LF, the last one too.
    if grep -q $'[^\r]$\|^$' "$text" || [ "$(tail -c 2 "$text" | od -An -tx1 | tr -d ' ')" != 0d0a ]; then
        fail "$text does not have CR LF line ends throughout"
    fi
done
for said in 'tools\haptiwing-sim.exe check-ini Haptiwing.ini' 'five or six of its six keys' \
    'also when those defaults are written out' 'Never copy tools\dinput8.dll' \
    'restart the simulator' 'Plane [<name>] not found in HAPTIWING.INI' 'Uninstalling' \
    'fly --stick system'; do
    grep -qF "$said" INSTALL.txt || fail "INSTALL.txt does not say: $said"
done

# The guide's command, from the bundle's folder, in the build's Wine prefix.
export HAPTIWING_WINEPREFIX="$bin/../wineprefix"
output=$("$wine_run" tools/haptiwing-sim.exe check-ini Haptiwing.ini)
code=$?
[ "$code" -eq 0 ] || fail "check-ini ended with status $code"
grep -q '^\[Piper PA-28R Arrow\] found' <<<"$output" || fail "check-ini did not report the sample aircraft"
grep -q '^no warnings' <<<"$output" || fail "check-ini warned about the bundled INI: $output"

# Without --plugin the tool finds the plug-in at the bundle's top.
"$wine_run" tools/haptiwing-sim.exe fly --ini Haptiwing.ini --out out --quiet \
    tools/flights/touch-and-go.csv || fail "the bundled tool cannot fly"
grep -q 'Simulated Force Stick' out/Haptiwing.log || fail "the flight did not use the simulated stick"
rm -rf out

[ "$status" -eq 0 ] && echo "PASS"
exit $status
