#!/usr/bin/env bash
# The fuzzer's smoke run, as CI runs it (docs/fuzzing.md): every input of the
# kept corpus once, then a short bounded search from it. Exits non-zero on
# any finding, whose input is left in build/fuzz/findings/.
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
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$findings"

# New inputs go to the scratch folder (the first one named), never into the
# kept corpus.
"$fuzzer" -runs=0 -artifact_prefix="$findings/" fuzz/corpus
"$fuzzer" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$scratch" fuzz/corpus
