#!/usr/bin/env bash
# Builds the release bundle a pilot installs (packaging/make_bundle.sh says
# what is in it): dist/Haptiwing/, dist/Haptiwing.zip and dist/Haptiwing.tar.gz.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target Vyro_Haptiwing haptiwing-sim sim_dinput8 >/dev/null

packaging/make_bundle.sh build/windows/bin . dist
echo "Bundle: dist/Haptiwing (and dist/Haptiwing.zip, dist/Haptiwing.tar.gz)"
find dist/Haptiwing -type f | sort
