#!/usr/bin/env bash
# Assembles the release bundle from a windows build's bin folder:
#   <dist>/Haptiwing/   Vyro_Haptiwing.dll, Haptiwing.ini, INSTALL.txt at the
#                       top (what goes into Modules/Pc, and the guide);
#                       tools/ with haptiwing-sim.exe, the simulated
#                       dinput8.dll it imports, the sample flights and
#                       flight-format.txt (docs/flight-format.md, which
#                       describes them), kept away from the DLL a pilot
#                       copies into the simulator, and haptiwing-sim-wine.sh,
#                       the tool's launcher for Linux pilots (LF line ends:
#                       a shell runs it)
#   <dist>/Haptiwing.zip     the folder for Windows, whose Explorer opens it
#   <dist>/Haptiwing.tar.gz  the same folder for the rest
# Every text file gets CR LF line ends, as Windows editors expect.
# usage: make_bundle.sh WINDOWS_BIN SOURCE_DIR DIST_DIR
set -euo pipefail
bin=$1
source_dir=$2
dist=$3

bundle="$dist/Haptiwing"
rm -rf "$bundle" "$dist/Haptiwing.tar.gz" "$dist/Haptiwing.zip"
mkdir -p "$bundle/tools/flights"
cp "$bin/Vyro_Haptiwing.dll" "$bundle/"
cp "$source_dir/samples/Haptiwing.ini" "$bundle/Haptiwing.ini"
cp "$source_dir/packaging/INSTALL.txt" "$bundle/INSTALL.txt"
cp "$bin/haptiwing-sim.exe" "$bin/dinput8.dll" "$bundle/tools/"
install -m 755 "$source_dir/tools/haptiwing-sim-wine.sh" "$bundle/tools/"
cp "$source_dir"/samples/flights/*.csv "$bundle/tools/flights/"
cp "$source_dir/docs/flight-format.md" "$bundle/tools/flight-format.txt"
# The flights' comments name the description as a source tree has it.
sed -i 's|docs/flight-format\.md|tools\\flight-format.txt|g' "$bundle"/tools/flights/*.csv

for text in "$bundle/INSTALL.txt" "$bundle/Haptiwing.ini" "$bundle/tools/flight-format.txt" \
    "$bundle"/tools/flights/*.csv; do
    sed -i 's/\r*$/\r/' "$text"
done
tar -C "$dist" -czf "$dist/Haptiwing.tar.gz" Haptiwing
(cd "$dist" && zip -q -r -X Haptiwing.zip Haptiwing)
