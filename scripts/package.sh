#!/usr/bin/env bash
# Builds the release bundle a pilot installs: the DLL, the sample INI, a short
# install guide, and in tools/ the replay tool with its own dinput8.dll and the
# sample flights, in dist/Haptiwing/ and as dist/Haptiwing.tar.gz.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target Vyro_Haptiwing haptiwing-sim sim_dinput8 >/dev/null

bundle=dist/Haptiwing
rm -rf "$bundle"
mkdir -p "$bundle"
cp build/windows/bin/Vyro_Haptiwing.dll "$bundle/"
cp samples/Haptiwing.ini "$bundle/Haptiwing.ini"
# The tool and the simulated dinput8.dll it imports go together, away from the
# DLL a pilot copies into the simulator.
mkdir -p "$bundle/tools/flights"
cp build/windows/bin/haptiwing-sim.exe build/windows/bin/dinput8.dll "$bundle/tools/"
cp samples/flights/*.csv "$bundle/tools/flights/"
cat >"$bundle/INSTALL.txt" <<'GUIDE'
Haptiwing: force feedback for the flight simulator

1. Copy Vyro_Haptiwing.dll and Haptiwing.ini into the simulator's Modules/Pc
   folder.
2. In Haptiwing.ini, add a section for each aircraft you fly, named exactly as
   the simulator names the aircraft. Keys not given take their defaults; an
   aircraft with no section (or one that sets at most one key) is announced on
   screen when you fly it.
3. Plug in the force-feedback joystick before starting the simulator. On the
   first frame the plug-in names the joystick it found on screen.
4. Modules/Pc/Haptiwing.log tells what the plug-in did, if anything goes wrong.

Feeling a flight on your own stick before flying

tools\haptiwing-sim.exe plays a recorded flight through the plug-in on your
own force-feedback joystick, in real time, as the simulator would drive it.
Open a command prompt in this folder, plug in the joystick, and:

   tools\haptiwing-sim.exe fly --stick system --plugin Vyro_Haptiwing.dll
       --ini Haptiwing.ini tools\flights\touch-and-go.csv

(one line). HOLD THE STICK before you start and for the whole flight: it
pushes, shakes and jolts as hard as the gain in Haptiwing.ini allows.
Without a flight file it plays a built-in circuit of 6 1/2 minutes; add
--aircraft "Your Aircraft" to feel your own aircraft's section of the INI.
Ctrl+C stops at once: the plug-in is unloaded and the stick released. The
results go to the folder out: Haptiwing.log, events.csv (every call the
plug-in made on the joystick and the answer it got), trace.csv,
messages.txt, report.html. If no force-feedback joystick is attached the
tool says so and stops.

tools\dinput8.dll belongs to the tool only: never copy it into the
simulator's folders.
GUIDE
sed -i 's/$/\r/' "$bundle/INSTALL.txt"
tar -C dist -czf dist/Haptiwing.tar.gz Haptiwing
echo "Bundle: $bundle (and dist/Haptiwing.tar.gz)"
ls -l "$bundle"
