#!/usr/bin/env bash
# Fails when a C or C++ file of the checkout (tracked, or new and not ignored)
# differs from what clang-format 14 makes of it under .clang-format: names each
# such file with its first differing lines, and the command that fixes them.
# Another clang-format version lays some code out otherwise, so the check
# uses version 14 (scripts/setup.sh installs it) and skips, saying why, where
# that is missing.
#
#   scripts/check_format.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# Lines of a file's diff shown: its first hunk, or the start of it.
shown_lines=12

formatter=
for name in clang-format-14 clang-format; do
    if command -v "$name" >/dev/null && "$name" --version | grep -q 'version 14\.'; then
        formatter=$name
        break
    fi
done
if [ -z "$formatter" ]; then
    echo "format: skipped, clang-format 14 is not installed (scripts/setup.sh installs it)"
    exit 0
fi

mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
    '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')

differing=()
for file in "${files[@]}"; do
    [ -f "$file" ] || continue # deleted but not yet staged
    if ! "$formatter" --style=file "$file" | cmp -s - "$file"; then
        differing+=("$file")
        echo "format: $file differs from .clang-format:"
        "$formatter" --style=file "$file" | diff -u --label "$file" --label formatted "$file" - |
            sed -n "3,$((shown_lines + 2))p" || true
    fi
done

if [ ${#differing[@]} -ne 0 ]; then
    echo "format: ${#differing[@]} of ${#files[@]} files differ; $formatter -i" \
        "${differing[*]} fixes them"
    exit 1
fi
echo "format: all ${#files[@]} C and C++ files follow .clang-format"
