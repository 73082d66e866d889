#!/usr/bin/env bash
# Sets up the machine, builds both presets and runs both test suites: the
# native one (ASan + UBSan) and the windows one (the real DLL under Wine);
# then the fuzzer's smoke run (scripts/fuzz.sh).
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

jobs=$(nproc)
# Two cores and 24 GiB is the smallest machine: keep compiler jobs in bounds.
[ "$jobs" -gt 8 ] && jobs=8

cmake --preset windows
cmake --build --preset windows -j "$jobs"
cmake --preset native
cmake --build --preset native -j "$jobs"

status=0
ctest --preset windows -j "$jobs" || status=1
ctest --preset native -j "$jobs" || status=1
scripts/fuzz.sh 60 || status=1
exit $status
