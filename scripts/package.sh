#!/usr/bin/env bash
# Builds the release bundle a pilot installs: the DLL, the sample INI and a
# short install guide, in dist/Haptiwing/ and as dist/Haptiwing.tar.gz.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target Vyro_Haptiwing >/dev/null

bundle=dist/Haptiwing
rm -rf "$bundle"
mkdir -p "$bundle"
cp build/windows/bin/Vyro_Haptiwing.dll "$bundle/"
cp samples/Haptiwing.ini "$bundle/Haptiwing.ini"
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
GUIDE
sed -i 's/$/\r/' "$bundle/INSTALL.txt"
tar -C dist -czf dist/Haptiwing.tar.gz Haptiwing
echo "Bundle: $bundle (and dist/Haptiwing.tar.gz)"
ls -l "$bundle"
