#!/usr/bin/env bash
# Sets up the machine, checks the C and C++ files against .clang-format
# (scripts/check_format.sh: a file that differs stops the run before anything
# is built), builds both presets and runs the test suites: the native one
# (ASan + UBSan), the windows one (the real DLL under Wine), the fuzzer's
# smoke run (scripts/fuzz.sh), and the guest suite (the real DLL on
# Wine's own DirectInput and a kernel force-feedback device in a Linux guest
# under QEMU; it says why when it skips). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/check_format.sh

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
guest/suite.sh build/windows || status=1
exit $status
