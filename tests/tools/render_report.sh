#!/usr/bin/env bash
# Renders the report of a replay of the built-in circuit with headless
# Chromium, offline, in a wide and in a narrow window, and requires that the
# page loads with no console message and that each screenshot shows a page.
# The screenshots are left in RESULT_DIR for people to look at.
#
# usage: render_report.sh HAPTIWING_SIM SOURCE_DIR RESULT_DIR
# Exits 77 (skipped) when Chromium is not installed or cannot start here.
set -u
sim=$1
source_dir=$2
result_dir=$3

browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
    echo "chromium is not installed (scripts/setup.sh installs it): not rendered"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$result_dir"
if ! (cd "$work" && "$sim" fly --ini "$source_dir/samples/Haptiwing.ini" --out out --quiet); then
    echo "the replay failed"
    exit 1
fi

# Every host name fails to resolve: the page must need nothing from outside.
flags=(--headless --disable-gpu --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --hide-scrollbars
       --enable-logging=stderr --v=0 "--host-resolver-rules=MAP * ~NOTFOUND")
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)

status=0
for width in 1400 420; do
    shot="$result_dir/report-$width.png"
    log="$work/chromium-$width.log"
    rm -f "$shot"
    "$browser" "${flags[@]}" --user-data-dir="$work/profile-$width" \
        --window-size="$width,3200" --screenshot="$shot" "file://$work/out/report.html" \
        >"$log" 2>&1
    if [ ! -s "$shot" ]; then
        echo "Chromium wrote no screenshot at $width px: not rendered here"
        tail -5 "$log"
        exit 77
    fi
    if grep -q ':CONSOLE' "$log"; then
        echo "console messages at $width px:"
        grep ':CONSOLE' "$log"
        status=1
    fi
    # A blank page compresses to a few kilobytes; the report's plots do not.
    size=$(stat -c %s "$shot")
    if [ "$size" -lt 50000 ]; then
        echo "the screenshot at $width px is nearly empty ($size bytes)"
        status=1
    fi
    echo "rendered at $width px: $shot ($size bytes)"
done
exit $status
