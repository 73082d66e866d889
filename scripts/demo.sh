#!/usr/bin/env bash
# The main job: sets up the machine, builds the plug-in natively, flies the
# built-in circuit through it with a simulated force-feedback joystick, and
# shows what the stick felt. Files go to out/ (see docs/flight-format.md).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs" --target haptiwing-sim Vyro_Haptiwing >/dev/null

build/native/bin/haptiwing-sim fly --out out

echo
echo "The plug-in's log (out/Haptiwing.log), start-up and first events:"
head -n 40 out/Haptiwing.log | tr -d '\r'
echo "..."
echo
echo "Open out/report.html in a browser to see the forces over the flight."
