#!/usr/bin/env bash
# The main job: sets up the machine, builds the plug-in and the replay tool
# natively in a release configuration (the figures a user gets, not those of
# the sanitizer build the tests use), flies the built-in circuit through the
# plug-in with a simulated force-feedback joystick, and shows what the stick
# felt. Runs from any folder; files go to out/ in the source tree (see
# docs/flight-format.md).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/setup.sh

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" >/dev/null

sim=build/release/bin/haptiwing-sim
"$sim" fly --out out

echo
echo "The plug-in's log ($root/out/Haptiwing.log), start-up and first events:"
head -n 40 out/Haptiwing.log | tr -d '\r'
echo "..."
echo
echo "Open $root/out/report.html in a browser to see the forces over the flight."
echo
echo "Next steps (from $root):"
echo "  $sim check-ini samples/Haptiwing.ini"
echo "      what the plug-in makes of each aircraft section, and any mistakes in it"
echo "  $sim fly samples/flights/touch-and-go.csv --out out/touch-and-go"
echo "      another flight (also gusty-taxi.csv, lost-aircraft.csv; format: docs/flight-format.md)"
echo "  $sim fly --stick one-axis --out out/one-axis"
echo "      the same circuit on another simulated stick ($sim fly --help lists them)"
