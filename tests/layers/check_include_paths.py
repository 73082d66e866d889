#!/usr/bin/env python3
"""Checks that every include of a project file is written from the root of
its tree: src/ for the plug-in ("engine/effect_roster.h"), tools/haptiwing-sim/
for the tool ("shared/flight_record.h"), the project root for sim/, tests/,
bench/ and fuzz/ ("sim/dinput/simdi.h"). A bare name that the compiler finds
only beside the including file ("simdi.h") hides which folder it comes from,
and the layer check cannot see it.

    check_include_paths.py SOURCE_DIR

Exits 1 and names each include that no root resolves.
"""
import os
import re
import subprocess
import sys

ROOTS = ["src", os.path.join("tools", "haptiwing-sim"), "."]
# The plug-in sees its own tree only.
ROOTS_OF = {"src": ["src"]}
SOURCES = (".c", ".cc", ".cpp", ".h", ".hpp")

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def project_files(source):
    """The checkout's files (tracked, or new and not ignored); outside a git
    checkout, every file of the source folders."""
    try:
        listed = subprocess.run(
            ["git", "-C", source, "ls-files", "--cached", "--others", "--exclude-standard"],
            check=True, capture_output=True, text=True).stdout.split()
    except (OSError, subprocess.CalledProcessError):
        listed = []
        for top in ("src", "tools", "sim", "tests", "bench", "fuzz", "guest"):
            for directory, _, files in os.walk(os.path.join(source, top)):
                listed += [os.path.relpath(os.path.join(directory, name), source)
                           for name in files]
    return [path for path in listed if path.endswith(SOURCES)]


def main():
    source = sys.argv[1]
    faults = []
    for path in project_files(source):
        full = os.path.join(source, path)
        if not os.path.exists(full):
            continue
        roots = ROOTS_OF.get(path.split("/")[0], ROOTS)
        with open(full, encoding="utf-8") as text:
            for included in INCLUDE.findall(text.read()):
                if included.startswith("."):
                    faults.append(f'{path}: "{included}" climbs out of its folder')
                elif not any(os.path.isfile(os.path.join(source, root, included))
                             for root in roots):
                    faults.append(f'{path}: "{included}" is not written from the root of '
                                  f'its tree ({", ".join(roots)})')
    for fault in faults:
        print(fault)
    if not faults:
        print("includes: every project include is written from the root of its tree")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
