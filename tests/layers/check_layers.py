#!/usr/bin/env python3
"""Checks that the plug-in's and the tool's folders include only folders
below them (or, for the tool's stages, beside none of them).

    check_layers.py SOURCE_DIR [--list]

--list prints, for every folder, the folders its files include.
Exits 1 and names the offending include when a folder reaches above itself.
"""
import os
import re
import sys

# Bottom first. A folder may include its own files and those of the folders
# listed before it on the same tree's line; folders on one rung (a tuple)
# never include each other.
PLUGIN_LAYERS = ["platform", "host", "support", "device", "engine", "recorder", "plugin"]
TOOL_LAYERS = ["input", "shared", ("run", "output", "check-ini"), "commands", "."]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def rungs(layers):
    """Folder -> its rung number."""
    rung = {}
    for number, entry in enumerate(layers):
        for folder in entry if isinstance(entry, tuple) else (entry,):
            rung[folder] = number
    return rung


def includes_of(tree):
    """{folder: {included folder: first file that includes it}} for a tree's
    sources; includes are written from the tree's root."""
    found = {}
    for directory, _, files in os.walk(tree):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(directory, name)
            folder = os.path.relpath(directory, tree).split(os.sep)[0]
            with open(path, encoding="utf-8") as source:
                for included in INCLUDE.findall(source.read()):
                    parts = included.split("/")
                    target = parts[0] if len(parts) > 1 else "."
                    if os.path.exists(os.path.join(tree, included)):
                        found.setdefault(folder, {}).setdefault(target, path)
    return found


def check(tree, layers, label, listing):
    rung = rungs(layers)
    faults = []
    for folder, targets in sorted(includes_of(tree).items()):
        if listing:
            print(f"{label}/{folder}: " + ", ".join(sorted(targets)))
        for target, path in sorted(targets.items()):
            if target == folder:
                continue
            if folder not in rung or target not in rung:
                faults.append(f"{path}: folder {folder} or {target} has no place in the layers")
            elif rung[target] >= rung[folder]:
                faults.append(f"{path}: {folder}/ includes {target}/, which is not below it")
    return faults


def main():
    source = sys.argv[1]
    listing = "--list" in sys.argv[2:]
    faults = check(os.path.join(source, "src"), PLUGIN_LAYERS, "src", listing)
    faults += check(os.path.join(source, "tools", "haptiwing-sim"), TOOL_LAYERS,
                    "tools/haptiwing-sim", listing)
    for fault in faults:
        print(fault)
    if not faults:
        print("layers: every folder includes only folders below it")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
