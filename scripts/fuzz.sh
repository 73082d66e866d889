#!/usr/bin/env bash
# The fuzzers' smoke run, as CI runs it (docs/fuzzing.md): for the plug-in's
# fuzzer and the flight files' one, every input of the kept corpus once, then
# a short bounded search from it (the flight files' for a quarter of the
# time). Exits non-zero on any finding, whose input is left in
# build/fuzz/findings/.
# Builds the fuzz preset first; scripts/setup.sh installs clang 14.
#   scripts/fuzz.sh [seconds]     (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"

fuzzer=build/fuzz/bin/plugin_fuzzer
findings=$PWD/build/fuzz/findings
scratch=$(mktemp -d)
flightScratch=$(mktemp -d)
flightSeeds=$(mktemp -d)
trap 'rm -rf "$scratch" "$flightScratch" "$flightSeeds"' EXIT
mkdir -p "$findings"

# New inputs go to the scratch folder (the first one named), never into the
# kept corpus.
"$fuzzer" -runs=0 -artifact_prefix="$findings/" fuzz/corpus
"$fuzzer" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$scratch" fuzz/corpus

# The flight files' readers, seeded also with what the plug-in records when
# the native tool is built (a recording of a sample flight).
flightFuzzer=build/fuzz/bin/flight_file_fuzzer
tool=build/native/bin/haptiwing-sim
if [ -x "$tool" ]; then
    sed 's/^\[Haptiwing options\]/&\nRecordFlights=1/' samples/Haptiwing.ini \
        >"$flightSeeds/recording.ini"
    if "$tool" fly samples/flights/quick-circuit.csv --ini "$flightSeeds/recording.ini" \
        --out "$flightSeeds/flown" --quiet; then
        cp "$flightSeeds"/flown/recordings/*.csv "$flightScratch"/ 2>/dev/null || true
    fi
fi
"$flightFuzzer" -runs=0 -artifact_prefix="$findings/" fuzz/flight-corpus
"$flightFuzzer" -max_total_time=$(( seconds / 4 > 15 ? seconds / 4 : 15 )) -timeout=20 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$flightScratch" fuzz/flight-corpus
